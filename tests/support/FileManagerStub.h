// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in file manager on the session bus: owns org.freedesktop.FileManager1,
// answers ShowFolders, ShowItems and ShowItemProperties, and records each
// call's method and URIs. It serves from a thread of its own, so the code
// under test may call it synchronously from the GUI thread.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _GMainLoop GMainLoop;
typedef struct _GMainContext GMainContext;

namespace testenv {

struct FileManagerCall {
  std::string method;
  std::vector<std::string> uris;
};

class FileManagerStub {
public:
  // Returns once the name is owned (or failed to be: then Owned() is false).
  FileManagerStub();
  // Gives the name up before returning.
  ~FileManagerStub();
  FileManagerStub(const FileManagerStub&) = delete;
  FileManagerStub& operator=(const FileManagerStub&) = delete;

  bool Owned() const;
  std::vector<FileManagerCall> Calls() const;

  // Called from the stub's thread.
  void Record(FileManagerCall call);
  void SetState(bool owned);

private:
  void Serve();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FileManagerCall> calls_;
  bool settled_ = false;
  bool owned_ = false;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
};

}  // namespace testenv
