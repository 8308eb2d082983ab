// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The general string list: texts with a plain data word each (an integer or
// a pointer the list does not own). Data words compare as unsigned numbers.
#include "foundation/VrnStringsWABC.h"

class VrnStringsW : public VrnStringsWABC {
public:
  VrnStringsW() = default;
  ~VrnStringsW() override;

  int CompareData(std::uintptr_t a, std::uintptr_t b) const override;
  VrnStrW* SearchData(std::uintptr_t data, bool exact) override;
  bool AssignCopies(const VrnStringsWABC& other) override;
  VrnStrW* Delete(std::int64_t index) override;
  bool DeleteAt(std::int64_t index, bool destroy = true) override;
  std::int64_t DeleteMany(const std::int64_t* indices, std::int64_t count) override;
  bool DeleteRange(std::int64_t first, std::int64_t last) override;
  bool DeleteItem(VrnStrW* item) override;
  bool DeleteText(const char16_t* text, std::uintptr_t data = 0) override;
};
