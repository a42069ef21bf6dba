#pragma once
// A list of named integers in insertion order, read from a text file of
// NAME=value lines. Names are kept exactly as written (no trimming, no case
// folding); a repeated name adds a second entry, and lookups find the first.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

struct TValue {
  std::string name;
  int32_t value = 0;

  static TValue Create(const std::string& name, int32_t value) { return TValue{name, value}; }
  // Writes name=value as one line on standard output.
  void PrintValue() const;
};

class TValueList {
 public:
  // A new list filled from the file (see Read).
  static std::unique_ptr<TValueList> Create(const std::string& path);

  void AddTValue(const TValue& v) { values_.push_back(v); }
  TValue& AddValue(const std::string& name, int32_t value);
  // nullptr when the index is outside the list.
  TValue* GetValueByIndex(int32_t index);
  // The first entry with exactly this name; nullptr when there is none.
  TValue* GetValueByName(const std::string& name);
  void PrintList() const;
  // Appends one entry per line of the file (the list is not cleared). A file
  // that cannot be opened is a fatal error ("Error loading file " + path).
  void Read(const std::string& path);
  // Appends the entries of text already in memory, one per line.
  void ReadText(const std::string& text);

  size_t Count() const { return values_.size(); }
  const std::list<TValue>& Values() const { return values_; }

 private:
  std::list<TValue> values_;  // a list, so entries handed out stay put
};
