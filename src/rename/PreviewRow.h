// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of a rename preview: one per candidate that gets a new name.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/VrnStrW.h"

struct CandidateRecord;

// A name that is only kept and read: its characters in one allocation of
// their own size. A preview of a million rows keeps a million of these.
class RowName {
public:
  RowName() = default;
  RowName(const RowName& other) { Assign(other.View()); }
  RowName& operator=(const RowName& other) {
    if (this != &other) Assign(other.View());
    return *this;
  }
  RowName(RowName&&) noexcept = default;
  RowName& operator=(RowName&&) noexcept = default;

  void Assign(std::u16string_view text) {
    if (text.empty()) {
      text_.reset();
    } else {
      text_ = std::make_unique_for_overwrite<char16_t[]>(text.size());
      std::copy(text.begin(), text.end(), text_.get());
    }
    length_ = text.size();
  }
  std::u16string_view View() const { return {text_.get(), length_}; }
  bool IsEmpty() const { return length_ == 0; }

private:
  std::unique_ptr<char16_t[]> text_;
  std::size_t length_ = 0;
};

struct PreviewRow {
  bool checked = true;  // first: a pass over many rows reads it beside the new name
  VrnStrW newName;
  // A copy of the candidate's name: the execution phase may change the
  // directory first, which re-lists the candidates and ends their records.
  RowName oldName;
  CandidateRecord* record = nullptr;  // the candidate's record while the list is unchanged; may be null
};

// The list the preview phase fills and the execution phase reads. The
// preview dialog implements it over its check list; PreviewRows below keeps
// the rows in memory for the command line and tests.
class PreviewList {
public:
  virtual ~PreviewList() = default;
  // Appends a row; its index, or a negative value when it was not added.
  virtual std::int64_t AppendRow(std::unique_ptr<PreviewRow> row) = 0;
  virtual std::int64_t RowCount() const = 0;
  virtual const PreviewRow* RowAt(std::int64_t i) const = 0;
  virtual bool IsRowChecked(std::int64_t i) const = 0;
  // The names of row i (empty when there is none).
  virtual std::u16string_view OldNameAt(std::int64_t i) const {
    const PreviewRow* r = RowAt(i);
    return r ? r->oldName.View() : std::u16string_view();
  }
  virtual std::u16string_view NewNameAt(std::int64_t i) const {
    const PreviewRow* r = RowAt(i);
    return r ? r->newName.View() : std::u16string_view();
  }
  // Appends a row for a candidate whose name stays valid and unchanged as
  // long as the list. The default keeps a PreviewRow of its own.
  virtual std::int64_t AppendCandidate(const VrnStrW& candidateName, std::u16string_view newName,
                                       CandidateRecord* record) {
    auto row = std::make_unique<PreviewRow>();
    row->newName.Assign(newName);
    row->oldName.Assign(candidateName.View());
    row->record = record;
    return AppendRow(std::move(row));
  }
  // Bracket a run of appends (the dialog freezes its list meanwhile).
  virtual void BeginAppend() {}
  virtual void EndAppend() {}
};

class PreviewRows : public PreviewList {
public:
  std::int64_t AppendRow(std::unique_ptr<PreviewRow> row) override {
    rows_.push_back(std::move(row));
    return static_cast<std::int64_t>(rows_.size()) - 1;
  }
  std::int64_t RowCount() const override { return static_cast<std::int64_t>(rows_.size()); }
  const PreviewRow* RowAt(std::int64_t i) const override {
    return i >= 0 && i < RowCount() ? rows_[static_cast<std::size_t>(i)].get() : nullptr;
  }
  bool IsRowChecked(std::int64_t i) const override {
    const PreviewRow* r = RowAt(i);
    return r && r->checked;
  }
  void SetChecked(std::int64_t i, bool checked) {
    if (i >= 0 && i < RowCount()) rows_[static_cast<std::size_t>(i)]->checked = checked;
  }
  void Reserve(std::size_t n) { rows_.reserve(n); }

private:
  std::vector<std::unique_ptr<PreviewRow>> rows_;
};
