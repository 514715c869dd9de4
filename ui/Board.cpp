// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Board.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Board geometry, in client pixels.
constexpr int BOARD_LEFT = 20;
constexpr int BOARD_TOP = 40;
constexpr int BOARD_RIGHT = 370;   // excluded
constexpr int BOARD_BOTTOM = 340;  // the click area includes it
constexpr int CELL = 50;
constexpr int DIGITS_LEFT = 45;
constexpr int DIGIT_HEIGHT = 16;
constexpr int GRID_PEN = 2;

// The board's background, and the table's place for a screen reader.
const QRect BOARD_RECT(QPoint(BOARD_LEFT, BOARD_TOP), QPoint(BOARD_RIGHT - 1, BOARD_BOTTOM - 1));

const QColor BOARD_COLOUR(132, 116, 243);
const QColor SILVER(192, 192, 192);
const QColor RED_STONE(255, 0, 0);
const QColor YELLOW_STONE(255, 255, 0);

constexpr int STONE = 44;       // a stone's width and height, outline included
constexpr int STONE_INSET = 3;  // from its cell's top-left grid lines

void DrawStone(QPainter &painter, const QPoint &at, const QColor &fill)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    // With its 1-pixel outline the circle is 44 pixels across.
    painter.drawEllipse(QRect(at, QSize(STONE - 1, STONE - 1)));
}

// Around the stone in its image: at a device pixel ratio above 1 the outline's outer half falls
// outside the stone's box.
constexpr int STONE_MARGIN = 1;

// One stone, drawn once at the screen's own resolution: copying it is many times faster than
// drawing 42 ellipses at each repaint, and as sharp as drawing them.
QImage StoneImage(const QColor &fill, qreal ratio)
{
    const int side = int(std::lround((STONE + 2 * STONE_MARGIN) * ratio));
    QImage stone(side, side, QImage::Format_ARGB32_Premultiplied);
    stone.setDevicePixelRatio(ratio);
    stone.fill(Qt::transparent);
    QPainter painter(&stone);
    DrawStone(painter, QPoint(STONE_MARGIN, STONE_MARGIN), fill);
    return stone;
}

// A copied image stays on whole device pixels; drawn in place, the stones match at any ratio.
bool CopiesExactly(qreal ratio) { return ratio == std::floor(ratio); }

// Cells are numbered from the bottom-left corner; screen rows and the table's rows from the top.
int ColumnOf(int cell) { return (cell - 1) % COLUMNS; }
int ScreenRowOf(int cell) { return ROWS - 1 - (cell - 1) / COLUMNS; }
int CellAt(int screenRow, int column) { return COLUMNS * (ROWS - 1 - screenRow) + column + 1; }
int TableIndexOf(int cell) { return COLUMNS * ScreenRowOf(cell) + ColumnOf(cell); }
int CellOfTableIndex(int index) { return CellAt(index / COLUMNS, index % COLUMNS); }

QString ContentName(std::uint8_t code)
{
    // As painted: any code but empty and red is a yellow stone.
    return code == EMPTY ? QStringLiteral("vide") : code == RED ? QStringLiteral("rouge") : QStringLiteral("jaune");
}

void Tell(QAccessibleInterface *object, QAccessible::Event what)
{
    // Sent whether or not a screen reader listens: Qt drops it when none does.
    QAccessibleEvent event(object, what);
    QAccessible::updateAccessibility(&event);
}

// Keys of the unshifted top row of a French keyboard, in the order of the digits 1 to 7 they carry.
constexpr int FRENCH_TOP_ROW[COLUMNS] = {Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl, Qt::Key_Apostrophe,
                                         Qt::Key_ParenLeft, Qt::Key_Minus,  Qt::Key_Egrave};

QRect OnScreen(const QWidget *host, const QRect &client)
{
    return host != nullptr ? QRect(host->mapToGlobal(client.topLeft()), client.size()) : client;
}

}  // namespace

TBoardKey BoardKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's arrows, digits and Enter carry the keypad modifier; Ctrl, Alt and Meta make
    // shortcuts and menu accelerators.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return {};
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_7) {
        return {TBoardKey::PlayColumn, key - Qt::Key_1};
    }
    // With Shift the other keys' characters come from other keys of other keyboards (Shift+7
    // gives & on a US one).
    if (modifiers & Qt::ShiftModifier) {
        return {};
    }
    switch (key) {
    case Qt::Key_Left:
        return {TBoardKey::Left};
    case Qt::Key_Right:
        return {TBoardKey::Right};
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return {TBoardKey::PlayChosen};
    default:
        break;
    }
    const int *const end = std::end(FRENCH_TOP_ROW);
    const int *const found = std::find(std::begin(FRENCH_TOP_ROW), end, key);
    return found == end ? TBoardKey{} : TBoardKey{TBoardKey::PlayColumn, int(found - std::begin(FRENCH_TOP_ROW))};
}

// One cell of the table: made once with the table, so that a screen reader keeps one object for it.
class TBoardCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TBoardCell(const TBoard *owner, int number) : board(owner), cell(number) {}

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            return QStringLiteral("Colonne %1, rangée %2 : %3")
                .arg(ColumnOf(cell) + 1)
                .arg(ROWS - ScreenRowOf(cell))
                .arg(ContentName(board->cells[cell]));
        }
        if (kind == QAccessible::Description) {
            return board->sentences[cell];
        }
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return OnScreen(board->host, TBoard::CellRect(cell)); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.focused = cell == board->focusedCell && board->host != nullptr && board->host->hasFocus();
        state.readOnly = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return ColumnOf(cell); }
    int rowIndex() const override { return ScreenRowOf(cell); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

private:
    const TBoard *board;
    int cell;
};

// The table "Plateau", 6 rows by 7 columns, the top row first; it owns its cells' interfaces.
class TBoardTable : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    explicit TBoardTable(const TBoard *owner) : board(owner)
    {
        for (int i = 0; i < CELLS; ++i) {
            auto *made = new TBoardCell(owner, CellOfTableIndex(i));
            cells[i] = made;
            cellIds[i] = QAccessible::registerAccessibleInterface(made);
        }
    }
    ~TBoardTable() override
    {
        for (const QAccessible::Id id : cellIds) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    TBoardTable(const TBoardTable &) = delete;
    TBoardTable &operator=(const TBoardTable &) = delete;

    QAccessibleInterface *CellInterface(int cell) const { return cells[TableIndexOf(cell)]; }

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        const QAccessibleInterface *host = parent();
        return host != nullptr ? host->window() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return board->host != nullptr ? QAccessible::queryAccessibleInterface(board->host) : nullptr;
    }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < CELLS ? cells[index] : nullptr;
    }
    int childCount() const override { return CELLS; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < CELLS; ++i) {
            if (cells[i] == child) {
                return i;
            }
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = board->host != nullptr ? board->host->mapFromGlobal(QPoint(x, y)) : QPoint(x, y);
        if (!BOARD_RECT.contains(at)) {
            return nullptr;
        }
        const int column = (at.x() - BOARD_LEFT) / CELL;
        const int screenRow = (at.y() - BOARD_TOP) / CELL;
        return CellInterface(CellAt(screenRow, column));
    }
    QAccessibleInterface *focusChild() const override
    {
        return board->host != nullptr && board->host->hasFocus() ? CellInterface(board->focusedCell) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            return QStringLiteral("Plateau");
        }
        return kind == QAccessible::Description ? board->latestSentence : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return OnScreen(board->host, BOARD_RECT); }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        return row >= 0 && row < ROWS && column >= 0 && column < COLUMNS ? cells[COLUMNS * row + column] : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return QStringLiteral("Colonne %1").arg(column + 1); }
    QString rowDescription(int row) const override { return QStringLiteral("Rangée %1").arg(ROWS - row); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return COLUMNS; }
    int rowCount() const override { return ROWS; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    const TBoard *board;
    QAccessibleInterface *cells[CELLS];
    QAccessible::Id cellIds[CELLS];
};

QWindow *TBoardCell::window() const { return board->table->window(); }
QAccessibleInterface *TBoardCell::parent() const { return board->table; }
QAccessibleInterface *TBoardCell::table() const { return board->table; }

namespace {

// The host widget as Qt would show it, with the table as its last child. The table is found by
// its id, so that once it is gone with its board the host no longer lists it.
class TBoardHost : public QAccessibleWidget {
public:
    TBoardHost(QWidget *host, QAccessible::Id table) : QAccessibleWidget(host), tableId(table) {}

    int childCount() const override { return QAccessibleWidget::childCount() + (Table() != nullptr ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        return index == own ? Table() : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child != nullptr && child == Table()) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *focusChild() const override
    {
        QAccessibleInterface *table = Table();
        if (table != nullptr && widget()->hasFocus()) {
            return table->focusChild();
        }
        return QAccessibleWidget::focusChild();
    }

private:
    QAccessibleInterface *Table() const { return QAccessible::accessibleInterface(tableId); }

    QAccessible::Id tableId;
};

}  // namespace

TBoard::TBoard(const std::uint8_t *shown, QWidget *paintedOn)
    : cells(shown), host(paintedOn), focusedCell(ColumnCell(FIRST_CHOSEN_COLUMN))
{
    std::memcpy(toldCells, cells, sizeof toldCells);
    table = new TBoardTable(this);
    tableId = QAccessible::registerAccessibleInterface(table);
}

TBoard::~TBoard() { QAccessible::deleteAccessibleInterface(tableId); }

QAccessibleInterface *TBoard::Table() const { return table; }

QAccessibleInterface *TBoard::NewHostInterface() const { return new TBoardHost(host, tableId); }

void TBoard::Paint(QPainter &painter, const QFont &font, const QColor &digitColour)
{
    painter.fillRect(BOARD_RECT, BOARD_COLOUR);

    painter.setPen(QPen(Qt::black, GRID_PEN));
    for (int i = 0; i <= COLUMNS; ++i) {
        painter.drawLine(BOARD_LEFT + CELL * i, BOARD_TOP, BOARD_LEFT + CELL * i, BOARD_BOTTOM);
    }
    for (int i = 0; i <= ROWS; ++i) {
        painter.drawLine(BOARD_LEFT, BOARD_TOP + CELL * i, BOARD_RIGHT, BOARD_TOP + CELL * i);
    }

    // Each column number stands in a silver box as large as its text.
    painter.setFont(font);
    painter.setPen(digitColour);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(SILVER);
    const int ascent = QFontMetrics(font, painter.device()).ascent();
    for (int i = 0; i < COLUMNS; ++i) {
        painter.drawText(QPoint(DIGITS_LEFT + CELL * i, DIGITS_TOP + ascent), QString(QChar('1' + i)));
    }
    painter.setBackgroundMode(Qt::TransparentMode);

    const qreal ratio = painter.device()->devicePixelRatioF();
    const bool copy = CopiesExactly(ratio);
    if (copy && ratio != stoneRatio) {
        redStone = StoneImage(RED_STONE, ratio);
        yellowStone = StoneImage(YELLOW_STONE, ratio);
        stoneRatio = ratio;
    }
    // The search never writes the board: while it runs, this is still the position it started from.
    for (int n = 1; n <= CELLS; ++n) {
        if (cells[n] == EMPTY) {
            continue;
        }
        // The stone's box goes from (23, 43) to (67, 87) of its cell.
        const QPoint at = CellRect(n).topLeft() + QPoint(STONE_INSET, STONE_INSET);
        if (copy) {
            painter.drawImage(at - QPoint(STONE_MARGIN, STONE_MARGIN), cells[n] == RED ? redStone : yellowStone);
        } else {
            DrawStone(painter, at, cells[n] == RED ? RED_STONE : YELLOW_STONE);
        }
    }
}

QRect TBoard::Area()
{
    // The board with a margin as wide as the grid's pen, down to below the column numbers.
    return QRect(QPoint(BOARD_LEFT - GRID_PEN, BOARD_TOP - GRID_PEN),
                 QPoint(BOARD_RIGHT + GRID_PEN, DIGITS_TOP + DIGIT_HEIGHT));
}

int TBoard::ColumnAt(const QPoint &at)
{
    if (at.x() < BOARD_LEFT || at.x() >= BOARD_RIGHT || at.y() < BOARD_TOP || at.y() > BOARD_BOTTOM) {
        return -1;
    }
    return (at.x() - BOARD_LEFT) / CELL;
}

QRect TBoard::CellRect(int cell)
{
    return QRect(BOARD_LEFT + CELL * ColumnOf(cell), BOARD_TOP + CELL * ScreenRowOf(cell), CELL, CELL);
}

int TBoard::ColumnCell(int column) const
{
    int cell = column + 1;
    while (cell + COLUMNS <= CELLS && cells[cell] != EMPTY) {
        cell += COLUMNS;
    }
    return cell;
}

bool TBoard::Full() const
{
    for (int column = 0; column < COLUMNS; ++column) {
        if (cells[TOP_ROW_START + column] == EMPTY) {
            return false;
        }
    }
    return true;
}

void TBoard::SetFocusedCell(int cell, const QString &sentence)
{
    focusedCell = cell;
    sentences[cell] = sentence;
    if (!sentence.isEmpty()) {
        latestSentence = sentence;
    }
}

void TBoard::Announce(int cell, const QString &sentence)
{
    focusRereadPending = false;
    newsExpected = false;
    TellChangedCells();
    focusedCell = cell;
    if (sentences[cell] != sentence) {
        sentences[cell] = sentence;
        Tell(table->CellInterface(cell), QAccessible::DescriptionChanged);
    }
    if (!sentence.isEmpty() && sentence != latestSentence) {
        latestSentence = sentence;
        Tell(table, QAccessible::DescriptionChanged);
    }
    Tell(table->CellInterface(cell), QAccessible::Focus);
}

void TBoard::AnnounceAgain()
{
    if (!focusRereadPending || newsExpected) {
        return;
    }
    focusRereadPending = false;
    TellChangedCells();
    Tell(table->CellInterface(focusedCell), QAccessible::Focus);
}

void TBoard::TellChangedCells()
{
    for (int n = 1; n <= CELLS; ++n) {
        if (toldCells[n] == cells[n]) {
            continue;
        }
        toldCells[n] = cells[n];
        QAccessibleInterface *cell = table->CellInterface(n);
        Tell(cell, QAccessible::NameChanged);
        if (cells[n] == EMPTY && !sentences[n].isEmpty()) {
            sentences[n].clear();
            Tell(cell, QAccessible::DescriptionChanged);
        }
    }
}

namespace {

// The client area's interface for screen readers, with the board's table among its children.
QAccessibleInterface *ClientAreaAccessible(const QString &, QObject *object)
{
    auto *area = qobject_cast<TClientArea *>(object);
    return area != nullptr ? area->board.NewHostInterface() : nullptr;
}

}  // namespace

TClientArea::TClientArea(QWidget *parent, const std::uint8_t *cells) : QWidget(parent), board(cells, this)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ClientAreaAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // The only widget of the window that takes the focus: the board's keys come here.
    setFocusPolicy(Qt::StrongFocus);
}

void TClientArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    emit Painting(painter);
}

void TClientArea::mousePressEvent(QMouseEvent *event)
{
    emit Pressed(event->button(), event->modifiers(), event->position().toPoint());
}

// Neither focus handler calls QWidget's, which repaints for a focus frame: none is drawn here.
void TClientArea::focusInEvent(QFocusEvent *)
{
    // Qt tells a screen reader of this widget's focus after this handler returns; the cell's comes
    // after that, so that the reader is left on the cell.
    board.FocusReturned();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus()) {
                board.AnnounceAgain();
            }
        },
        Qt::QueuedConnection);
}

void TClientArea::focusOutEvent(QFocusEvent *) {}
