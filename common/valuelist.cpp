/*
 * Turns NAME=value text into a list of named integers and searches that list from the front. Read
 * loads a file's bytes and hands them to ReadText, which cuts them into lines and passes each to
 * AddValue. Lookups return pointers into the list itself, so changes made through them are kept.
 */
#include "common/valuelist.h"

#include <iostream>

#include "common/errors.h"
#include "common/inilines.h"
#include "common/stringhelpers.h"
#include "platform/io/stream.h"

void TValue::PrintValue() const { std::cout << name << "=" << ccIntToString(value) << "\n"; }

std::unique_ptr<TValueList> TValueList::Create(const std::string& path) {
  auto list = std::make_unique<TValueList>();
  list->Read(path);
  return list;
}

TValue& TValueList::AddValue(const std::string& name, int32_t value) {
  AddTValue(TValue::Create(name, value));
  return values_.back();
}

TValue* TValueList::GetValueByIndex(int32_t index) {
  // The range test must come first: std::advance beyond the end of a list is undefined.
  if (index < 0 || static_cast<size_t>(index) >= values_.size()) return nullptr;
  auto it = values_.begin();
  std::advance(it, index);
  return &*it;
}

TValue* TValueList::GetValueByName(const std::string& name) {
  for (auto& v : values_)
    if (v.name == name) return &v;
  return nullptr;
}

void TValueList::PrintList() const {
  for (const auto& v : values_) v.PrintValue();
}

void TValueList::Read(const std::string& path) {
  std::unique_ptr<TStream> stream = ccLoadFile(path);
  if (!stream) return;  // ccLoadFile reports the failure itself
  const std::vector<uint8_t> bytes = stream->ReadAll();
  stream->Close();
  ReadText(std::string(bytes.begin(), bytes.end()));
}

void TValueList::ReadText(const std::string& text) {
  // One byte per character; a line ends at LF and every CR is dropped.
  std::string line;
  // Marks a line begun but not yet ended by LF. "A=1\nB=2" therefore still yields B, while a final
  // LF adds no extra entry.
  bool pending = false;
  auto flush = [&] {
    AddValue(ccIniFirstString(line), ccStringToInt(ccIniLastString(line)));
    line.clear();
    pending = false;
  };
  for (char c : text) {
    if (c == '\n') {
      flush();
    } else if (c != '\r') {
      line += c;
      pending = true;
    } else {
      pending = true;
    }
  }
  if (pending) flush();
}
