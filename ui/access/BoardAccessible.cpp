// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board's objects: the list "Plateau" of 7 columns, each a list item named with what it holds
// and holding its 6 cells from the bottom up, and a notification that carries the news. Orca 43 drops a focus event for
// the object it already has, ignores the name changes of table cells and reads a table's whole row; it announces a
// notification each time it is shown, wherever the focus is. So the focus moves only when the place does, and the news
// goes apart.
#include "BoardAccessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWidget>

#include "Board.h"
#include "Sentences.h"

void Send(QAccessibleInterface *object, QAccessible::Event what)
{
    // Sent whether or not a screen reader listens: Qt drops it when none does.
    QAccessibleEvent event(object, what);
    QAccessible::updateAccessibility(&event);
}

namespace {

QRect OnScreen(const QWidget *host, const QRect &client)
{
    return host != nullptr ? QRect(host->mapToGlobal(client.topLeft()), client.size()) : client;
}

// The cell at a place of the reader's, whose rows count from 1 at the bottom (0 is the column).
int CellOf(int column, int row) { return CellAt(column, row - 1); }

// The part common to the board's objects: none is a widget, all are read-only.
class TBoardObject : public QAccessibleInterface {
public:
    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        const QAccessibleInterface *above = parent();
        return above != nullptr ? above->window() : nullptr;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            if (child(i)->rect().contains(x, y)) {
                return child(i);
            }
        }
        return nullptr;
    }
};

}  // namespace

struct TBoardAccessible::TObjects {
    // A column (row 0) or one of its cells (rows 1 to 6).
    class Place : public TBoardObject {
    public:
        Place(TObjects *owner, int column, int row) : reader(owner), placeColumn(column), placeRow(row) {}

        QAccessibleInterface *parent() const override
        {
            return placeRow == 0 ? reader->list : reader->columns[placeColumn];
        }
        QAccessibleInterface *child(int index) const override
        {
            return placeRow == 0 && index >= 0 && index < ROWS ? reader->cells[placeColumn][index] : nullptr;
        }
        int childCount() const override { return placeRow == 0 ? ROWS : 0; }
        int indexOfChild(const QAccessibleInterface *child) const override
        {
            for (int i = 0; i < childCount(); ++i) {
                if (reader->cells[placeColumn][i] == child) {
                    return i;
                }
            }
            return -1;
        }
        QAccessibleInterface *focusChild() const override
        {
            const TBoard &board = reader->board;
            if (placeRow != 0 || !reader->Focused() || board.ChosenColumn() != placeColumn || board.ChosenRow() == 0) {
                return nullptr;
            }
            return reader->cells[placeColumn][board.ChosenRow() - 1];
        }
        QString text(QAccessible::Text kind) const override
        {
            if (kind != QAccessible::Name) {
                return QString();
            }
            const std::uint8_t *stones = reader->board.Cells();
            return placeRow == 0 ? ColumnName(placeColumn, stones)
                                 : CellName(CellOf(placeColumn, placeRow), stones[CellOf(placeColumn, placeRow)]);
        }
        QRect rect() const override
        {
            QRect area = TBoard::CellRect(CellOf(placeColumn, placeRow == 0 ? 1 : placeRow));
            if (placeRow == 0) {
                area = area.united(TBoard::CellRect(CellOf(placeColumn, ROWS)));
            }
            return OnScreen(reader->host, area);
        }
        // Cells as table cells: a screen reader reading the focused column does not read them too.
        QAccessible::Role role() const override { return placeRow == 0 ? QAccessible::ListItem : QAccessible::Cell; }
        QAccessible::State state() const override
        {
            const TBoard &board = reader->board;
            QAccessible::State state;
            state.focusable = true;
            state.focused = reader->Focused() && board.ChosenColumn() == placeColumn && board.ChosenRow() == placeRow;
            return state;
        }
        void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }

    private:
        TObjects *reader;
        int placeColumn;
        int placeRow;
    };

    // The list "Plateau" of the 7 columns.
    class List : public TBoardObject {
    public:
        explicit List(TObjects *owner) : reader(owner) {}

        QAccessibleInterface *parent() const override
        {
            return reader->host != nullptr ? QAccessible::queryAccessibleInterface(reader->host) : nullptr;
        }
        QAccessibleInterface *child(int index) const override
        {
            return index >= 0 && index < COLUMNS ? reader->columns[index] : nullptr;
        }
        int childCount() const override { return COLUMNS; }
        int indexOfChild(const QAccessibleInterface *child) const override
        {
            for (int i = 0; i < COLUMNS; ++i) {
                if (reader->columns[i] == child) {
                    return i;
                }
            }
            return -1;
        }
        QAccessibleInterface *focusChild() const override
        {
            if (!reader->Focused()) {
                return nullptr;
            }
            // Any descendant: the column itself or one of its cells.
            return reader->PlaceOf(reader->board.ChosenColumn(), reader->board.ChosenRow());
        }
        QString text(QAccessible::Text kind) const override
        {
            return kind == QAccessible::Name ? QCoreApplication::translate("Board", "Plateau") : QString();
        }
        QRect rect() const override
        {
            return OnScreen(reader->host, TBoard::CellRect(CellOf(0, ROWS)).united(TBoard::CellRect(COLUMNS)));
        }
        QAccessible::Role role() const override { return QAccessible::List; }
        QAccessible::State state() const override { return {}; }
        void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }

    private:
        TObjects *reader;
    };

    // One piece of news, said each time it is shown. A screen reader busy while the machine thinks
    // may read it seconds later: by then the next news is in another object.
    class News : public TBoardObject {
    public:
        explicit News(TObjects *owner) : reader(owner) {}

        QAccessibleInterface *parent() const override { return reader->list->parent(); }
        QAccessibleInterface *child(int) const override { return nullptr; }
        int childCount() const override { return 0; }
        int indexOfChild(const QAccessibleInterface *) const override { return -1; }
        QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? said : QString(); }
        // No place on the screen: Orca 43's review of the screen reads the board, not old news.
        QRect rect() const override { return QRect(); }
        QAccessible::Role role() const override { return QAccessible::Notification; }
        QAccessible::State state() const override
        {
            QAccessible::State state;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            // Announced, never shown: Orca 48 puts an object without a place at the screen's top
            // in its review, where it would read old news and the word "notification" five times.
            state.invisible = true;
#endif
            return state;
        }
        void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }

        QString said;

    private:
        TObjects *reader;
    };

    TObjects(const TBoard &shown, QWidget *paintedOn) : board(shown), host(paintedOn), list(new List(this))
    {
        for (int column = 0; column < COLUMNS; ++column) {
            columns[column] = Register(new Place(this, column, 0));
            for (int row = 1; row <= ROWS; ++row) {
                cells[column][row - 1] = Register(new Place(this, column, row));
            }
        }
        listId = QAccessible::registerAccessibleInterface(list);
        for (int i = 0; i < NEWS_OBJECTS; ++i) {
            news[i] = new News(this);
            newsIds[i] = QAccessible::registerAccessibleInterface(news[i]);
        }
    }
    ~TObjects()
    {
        for (const QAccessible::Id id : ids) {
            QAccessible::deleteAccessibleInterface(id);
        }
        QAccessible::deleteAccessibleInterface(listId);
        for (const QAccessible::Id id : newsIds) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    TObjects(const TObjects &) = delete;
    TObjects &operator=(const TObjects &) = delete;

    bool Focused() const { return host != nullptr && host->hasFocus(); }
    QAccessibleInterface *PlaceOf(int column, int row) const
    {
        return row == 0 ? columns[column] : cells[column][row - 1];
    }

    const TBoard &board;
    QWidget *host;
    List *list;
    News *news[NEWS_OBJECTS];
    int nextNews = 0;
    QAccessibleInterface *columns[COLUMNS];
    QAccessibleInterface *cells[COLUMNS][ROWS];
    QAccessible::Id listId = 0;
    NewsIds newsIds{};

private:
    QAccessibleInterface *Register(QAccessibleInterface *object)
    {
        ids[count++] = QAccessible::registerAccessibleInterface(object);
        return object;
    }

    QAccessible::Id ids[COLUMNS * (ROWS + 1)];
    int count = 0;
};

namespace {

// The host widget as Qt would show it, with the list and the news after its own children. They
// are found by their ids, so that once they are gone with their board the host no longer lists them.
class TBoardHost : public QAccessibleWidget {
public:
    TBoardHost(QWidget *host, QAccessible::Id list, const TBoardAccessible::NewsIds &news)
        : QAccessibleWidget(host), listId(list), newsIds(news)
    {}

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + (Board() != nullptr ? 1 + TBoardAccessible::NEWS_OBJECTS : 0);
    }
    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index == own) {
            return Board();
        }
        if (index > own && index <= own + TBoardAccessible::NEWS_OBJECTS) {
            return QAccessible::accessibleInterface(newsIds[std::size_t(index - own - 1)]);
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (child != nullptr && child == Board()) {
            return own;
        }
        for (int i = 0; child != nullptr && i < TBoardAccessible::NEWS_OBJECTS; ++i) {
            if (child == QAccessible::accessibleInterface(newsIds[std::size_t(i)])) {
                return own + 1 + i;
            }
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *focusChild() const override
    {
        QAccessibleInterface *board = Board();
        if (board != nullptr && widget()->hasFocus()) {
            return board->focusChild();
        }
        return QAccessibleWidget::focusChild();
    }

private:
    QAccessibleInterface *Board() const { return QAccessible::accessibleInterface(listId); }

    QAccessible::Id listId;
    TBoardAccessible::NewsIds newsIds;
};

}  // namespace

TBoardAccessible::TBoardAccessible(const TBoard &board, QWidget *host)
    : objects(std::make_unique<TObjects>(board, host))
{}

TBoardAccessible::~TBoardAccessible() = default;

QAccessibleInterface *TBoardAccessible::List() const { return objects->list; }

QAccessibleInterface *TBoardAccessible::Place(int column, int row) const { return objects->PlaceOf(column, row); }

QAccessibleInterface *TBoardAccessible::News() const
{
    return objects->news[(objects->nextNews + NEWS_OBJECTS - 1) % NEWS_OBJECTS];
}

QAccessibleInterface *TBoardAccessible::NewHostInterface() const
{
    return new TBoardHost(objects->host, objects->listId, objects->newsIds);
}

void TBoardAccessible::Say(const QString &news)
{
    TObjects::News *object = objects->news[objects->nextNews];
    objects->nextNews = (objects->nextNews + 1) % NEWS_OBJECTS;
    object->said = news;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Where Qt has announcements, a screen reader is asked to say the news as it is.
    QAccessibleAnnouncementEvent event(object, news);
    QAccessible::updateAccessibility(&event);
#else
    Send(object, QAccessible::ObjectShow);
#endif
}
