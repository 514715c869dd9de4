// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board as a screen reader finds it: the list "Plateau" of its 7 columns, each with its 6
// cells, and the objects that carry the board's news.
#pragma once

#include <array>
#include <memory>

#include <QAccessible>
#include <QString>

class QWidget;
class TBoard;

// Tells a screen reader that `what` happened to `object`.
void Send(QAccessibleInterface *object, QAccessible::Event what);

class TBoardAccessible {
public:
    // The objects that carry the news, each in turn: as many as a screen reader may have yet to read.
    static constexpr int NEWS_OBJECTS = 8;
    using NewsIds = std::array<QAccessible::Id, NEWS_OBJECTS>;

    // Every object made once with the board, so that a screen reader keeps one object for each.
    // `host`: the widget the board is painted on, which places the objects on the screen and
    // among its own children; none, for objects that no reader reaches.
    TBoardAccessible(const TBoard &board, QWidget *host);
    ~TBoardAccessible();
    TBoardAccessible(const TBoardAccessible &) = delete;
    TBoardAccessible &operator=(const TBoardAccessible &) = delete;

    // The list "Plateau": its 7 columns, each with its cells.
    QAccessibleInterface *List() const;
    // The column `column` itself (row 0) or its cell of row 1 to 6, counted from the bottom.
    QAccessibleInterface *Place(int column, int row) const;
    // The object that carries the latest news said.
    QAccessibleInterface *News() const;
    // The interface of the host widget, with the list and the news after the widget's own children.
    QAccessibleInterface *NewHostInterface() const;

    // Puts `news` in the next news object and has a screen reader say it.
    void Say(const QString &news);

    struct TObjects;

private:
    std::unique_ptr<TObjects> objects;
};
