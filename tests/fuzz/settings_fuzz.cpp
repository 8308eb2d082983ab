// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings reader. Besides not crashing, what
// was read must write out and read back to the very same bytes, and every
// lookup must stay within the caller's record.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "foundation/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SettingsStore store;
  store.FromBytes({data, size});

  for (const auto& section : store.Sections()) {
    for (const auto& value : section->Ints()) {
      const std::int32_t got = store.GetInt(section->Number(), value.key, -7);
      if (got != (value.value < 0 ? -7 : value.value)) std::abort();
    }
    for (const auto& entry : section->Entries()) {
      // A record with guard bytes behind it: the copy must stop at the record.
      std::uint8_t record[24];
      std::memset(record, 0xA5, sizeof record);
      std::uint32_t stored = 0;
      if (!store.GetBlob(section->Number(), entry->Key(), record, 16, &stored)) std::abort();
      for (std::size_t i = 16; i < sizeof record; ++i) {
        if (record[i] != 0xA5) std::abort();
      }
      if (stored != entry->Blob().size()) std::abort();
    }
  }

  const std::vector<std::uint8_t> written = store.ToBytes();
  SettingsStore again;
  if (!again.FromBytes(written)) std::abort();
  if (again.ToBytes() != written) std::abort();
  return 0;
}
