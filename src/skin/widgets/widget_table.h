// The table of one kind of widget: a record per host window, in attachment order. A host's
// one-based position in the table is kept in its index property and renumbered when a host before
// it leaves. Records are owned: a record keeps its address while other hosts come and go. GUI
// thread only.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "skin/core/window_props.h"

template <typename Record>
class WidgetTable {
 public:
  explicit WidgetTable(const char* indexProperty) : indexProperty_(indexProperty) {}

  // The host's record, null when the host carries no valid index of this table.
  [[nodiscard]] Record* of(HWND host) const {
    if (!host) return nullptr;
    const int index = readIndexProp(host, indexProperty_);
    if (index < 1 || index > count()) return nullptr;
    Record* record = records_[static_cast<std::size_t>(index) - 1].get();
    return record->host == host ? record : nullptr;
  }
  // A new record for the host at the end, its index written on the host.
  Record& add(HWND host, int& index) {
    records_.push_back(std::make_unique<Record>());
    index = count();
    writeProp(host, indexProperty_, index);
    return *records_.back();
  }
  // Removes the host's record and its index property, and renumbers the hosts after it.
  void remove(HWND host) {
    if (!of(host)) return;
    const int index = readIndexProp(host, indexProperty_);
    removeProp(host, indexProperty_);
    records_.erase(records_.begin() + (index - 1));
    for (std::size_t i = 0; i < records_.size(); ++i)
      writeProp(records_[i]->host, indexProperty_, static_cast<int>(i) + 1);
  }
  // Visits every record in table order.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (const auto& record : records_) visit(*record);
  }
  [[nodiscard]] int count() const { return static_cast<int>(records_.size()); }
  void clear() { records_.clear(); }

 private:
  const char* indexProperty_;
  std::vector<std::unique_ptr<Record>> records_;
};
