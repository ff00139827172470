// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/clsSection.h"

#include <vector>

// The sections of a template, in template order.
class clsSections {
public:
    clsSection& Add(const QString& SectionHTMLCode, qint16 SectionType);
    // 1-based, as the list is counted.
    clsSection& Item(int index) { return items_.at(size_t(index - 1)); }
    const clsSection& Item(int index) const { return items_.at(size_t(index - 1)); }
    int Count() const { return int(items_.size()); }
    void Remove(int index) { items_.erase(items_.begin() + (index - 1)); }
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<clsSection> items_;
};
