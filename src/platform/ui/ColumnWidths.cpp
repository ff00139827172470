// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ColumnWidths.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// The rows whose texts sum widest are measured through the delegate: kerning and shaping make a text
// narrower than its characters' sum now and then, so a few of them stand in for the widest.
constexpr int kMeasured = 8;

// Character widths of the view's font, each asked of the font once.
class CharWidths {
public:
    explicit CharWidths(const QFontMetrics& metrics) : metrics_(metrics) { latin_.fill(-1); }

    // The widest line's sum of its characters' widths.
    int of(const QString& text)
    {
        int widest = 0;
        int line = 0;
        for (const QChar c : text) {
            if (c == QLatin1Char('\n')) {
                widest = std::max(widest, line);
                line = 0;
                continue;
            }
            line += width(c);
        }
        return std::max(widest, line);
    }

private:
    int width(QChar c)
    {
        if (c.unicode() < latin_.size()) {
            int& w = latin_[c.unicode()];
            if (w < 0)
                w = metrics_.horizontalAdvance(c);
            return w;
        }
        auto it = other_.find(c.unicode());
        if (it == other_.end())
            it = other_.insert(c.unicode(), metrics_.horizontalAdvance(c));
        return *it;
    }

    QFontMetrics metrics_;
    std::array<int, 256> latin_{};
    QHash<char16_t, int> other_;
};

QStyleOptionViewItem optionOf(const QTableView* view)
{
    QStyleOptionViewItem o;
    o.initFrom(view);
    o.font = view->font();
    o.fontMetrics = QFontMetrics(o.font);
    o.widget = view;
    o.state &= ~QStyle::State_MouseOver;
    o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    o.textElideMode = view->textElideMode();
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    o.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    o.decorationPosition = QStyleOptionViewItem::Left;
    o.decorationAlignment = Qt::AlignCenter;
    o.showDecorationSelected = view->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, view);
    if (view->wordWrap())
        o.features = QStyleOptionViewItem::WrapText;
    return o;
}

} // namespace

namespace ColumnWidths {

int contentWidth(const QTableView* view, int column)
{
    const QAbstractItemModel* m = view ? view->model() : nullptr;
    if (!m || column < 0 || column >= m->columnCount(view->rootIndex()))
        return 0;
    const QModelIndex root = view->rootIndex();
    const QStyleOptionViewItem option = optionOf(view);
    CharWidths chars(option.fontMetrics);
    // The widest rows by their sum, widest first; rows of a font of their own are measured whatever their sum.
    std::vector<std::pair<int, int>> widest; // (sum, row)
    std::vector<int> ownFont;
    const int rows = m->rowCount(root);
    for (int r = 0; r < rows; ++r) {
        if (view->isRowHidden(r))
            continue;
        const QModelIndex i = m->index(r, column, root);
        if (i.data(Qt::FontRole).isValid() || i.data(Qt::DecorationRole).isValid()) {
            ownFont.push_back(r);
            continue;
        }
        const int sum = chars.of(i.data(Qt::DisplayRole).toString());
        if (widest.size() == kMeasured && sum <= widest.back().first)
            continue;
        const auto at = std::upper_bound(widest.begin(), widest.end(), sum,
                                         [](int s, const std::pair<int, int>& p) { return s > p.first; });
        widest.insert(at, {sum, r});
        if (widest.size() > kMeasured)
            widest.pop_back();
    }
    int hint = 0;
    const auto measure = [&](int r) {
        const QModelIndex i = m->index(r, column, root);
        hint = std::max(hint, view->itemDelegateForIndex(i)->sizeHint(option, i).width());
    };
    for (const auto& [sum, r] : widest)
        measure(r);
    for (int r : ownFont)
        measure(r);
    if (rows > 0 && view->showGrid())
        hint += 1;
    const QHeaderView* header = view->horizontalHeader();
    return std::max(hint, header->isHidden() ? 0 : header->sectionSizeHint(column));
}

void fit(QTableView* view, const QList<int>& columns)
{
    if (!view || !view->model())
        return;
    view->ensurePolished();
    for (int c : columns)
        if (!view->isColumnHidden(c))
            view->horizontalHeader()->resizeSection(c, contentWidth(view, c));
}

} // namespace ColumnWidths
