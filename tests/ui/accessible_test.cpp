// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The window as a screen reader finds it, under the offscreen platform: the table "Plateau" and
// its cells, the focus moved from cell to cell with the news of the game, and the legend's names.
// Thinks are capped at depth 3, so that the machine's replies take milliseconds and always repeat.
#include <QAccessible>
#include <QAccessibleEvent>
#include <QLabel>
#include <QToolButton>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include "Application.h"
#include "FmMain_.h"
#include "window_helpers.h"

namespace {

// A focus event as the screen reader would read it at once: the object, its name and description.
struct Spoken {
    QAccessibleInterface *object;  // not to be followed: a box's is deleted with the box
    QAccessible::Role role;
    QString name;
    QString description;
};

QList<Spoken> spoken;
// Every event of a name or a description changed, and the focus events, in order.
QList<QPair<QAccessible::Event, QAccessibleInterface *>> heard;

void Listen(QAccessibleEvent *event)
{
    QAccessibleInterface *object = event->accessibleInterface();
    if (event->type() == QAccessible::Focus) {
        spoken.append(
            {object, object->role(), object->text(QAccessible::Name), object->text(QAccessible::Description)});
    }
    if (event->type() == QAccessible::Focus || event->type() == QAccessible::NameChanged ||
        event->type() == QAccessible::DescriptionChanged) {
        heard.append({event->type(), object});
    }
}

// The spoken cells as "name | description", the re-reading of the same cell when the board takes
// the focus back after a box left out.
QStringList SpokenCells()
{
    QStringList said;
    const Spoken *last = nullptr;
    for (const Spoken &s : spoken) {
        if (s.role != QAccessible::Cell) {
            continue;
        }
        if (last != nullptr && last->object == s.object && last->description == s.description) {
            continue;
        }
        said << s.name + QStringLiteral(" | ") + s.description;
        last = &s;
    }
    return said;
}

QPoint ColumnCentre(int column) { return QPoint(45 + 50 * column, 190); }

QString CellName(int column, int rowFromBottom, const char *content)
{
    return QStringLiteral("Colonne %1, rangée %2 : %3").arg(column).arg(rowFromBottom).arg(QLatin1String(content));
}

// The cell of the one stone that `after` holds and `before` does not.
int NewStone(const std::uint8_t *before, const std::uint8_t *after)
{
    for (int n = 1; n <= CELLS; ++n) {
        if (before[n] == EMPTY && after[n] != EMPTY) {
            return n;
        }
    }
    return 0;
}

// The name the cell `n` has, with the stone it holds.
QString NameOfCell(const TEngine &engine, int n)
{
    const std::uint8_t code = engine.cells[n];
    return CellName((n - 1) % COLUMNS + 1, (n - 1) / COLUMNS + 1,
                    code == EMPTY ? "vide"
                    : code == RED ? "rouge"
                                  : "jaune");
}

// What is said of the machine's stone in cell `n`, when it does not end the game.
QString Reply(const TEngine &engine, int n)
{
    return NameOfCell(engine, n) +
           QStringLiteral(" | La machine joue en colonne %1, à vous.").arg((n - 1) % COLUMNS + 1);
}

// A drawn game: 42 stones, red first, and no four in a row anywhere. Its last two stones both go
// into column 2.
const char *const DRAWN_GAME = "257771314744647214154617633623313656555222";

}  // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void table();
    void cellNames_data();
    void cellNames();
    void sameInterfaceEveryTime();
    void chosenColumn_data();
    void chosenColumn();
    void personAndMachineSpoken();
    void endsSpoken_data();
    void endsSpoken();
    void newGameSpoken_data();
    void newGameSpoken();
    void changesToldBeforeTheFocus();
    void legendAndButtonNames();

private:
    QAccessibleInterface *Client() const { return QAccessible::queryAccessibleInterface(w->client); }
    QAccessibleInterface *Table() const
    {
        QAccessibleInterface *client = Client();
        for (int i = 0; i < client->childCount(); ++i) {
            if (client->child(i)->role() == QAccessible::Table) {
                return client->child(i);
            }
        }
        return nullptr;
    }
    void Keys(const QString &keys)
    {
        for (const QChar key : keys) {
            QTest::keyClick(w->windowHandle(), key == QLatin1Char('L') ? Qt::Key_Left : Qt::Key_Right);
        }
    }
    // Runs the events queued so far, such as the re-reading of the focused cell, and forgets
    // what was spoken.
    void Hush()
    {
        QCoreApplication::processEvents();
        spoken.clear();
        heard.clear();
    }
    void Press(int column) { QTest::mouseClick(w->client, Qt::LeftButton, {}, ColumnCentre(column)); }

    TFmMain *w = nullptr;
};

void AccessibleTest::initTestCase()
{
    InitApplication();
    // As a screen reader's bridge does when one listens: until then Qt hands no event to anyone,
    // not even to an update handler, and offscreen no bridge ever does.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(Listen);
}

void AccessibleTest::init()
{
    w = new TFmMain;
    QVERIFY(w->TableCreated());
    w->engine.depthCap = 3;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(w->client->hasFocus());
    Hush();
}

void AccessibleTest::cleanup()
{
    delete w;
    w = nullptr;
    spoken.clear();
    heard.clear();
}

void AccessibleTest::table()
{
    QAccessibleInterface *client = Client();
    QAccessibleInterface *table = Table();
    QVERIFY(table != nullptr);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Plateau"));
    QCOMPARE(table->object(), nullptr);  // no widget of its own
    QCOMPARE(table->parent(), client);
    QCOMPARE(client->child(client->indexOfChild(table)), table);
    QCOMPARE(table->window(), w->windowHandle());
    // Beside the client area's own children.
    for (QWidget *own : {static_cast<QWidget *>(w->Panel1), static_cast<QWidget *>(w->Panel2),
                         static_cast<QWidget *>(w->LblRouge), static_cast<QWidget *>(w->Shape1)}) {
        QVERIFY(client->indexOfChild(QAccessible::queryAccessibleInterface(own)) >= 0);
    }
    QCOMPARE(table->rect(), QRect(w->client->mapToGlobal(QPoint(20, 40)), QSize(350, 300)));

    QAccessibleTableInterface *grid = table->tableInterface();
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->rowCount(), ROWS);
    QCOMPARE(grid->columnCount(), COLUMNS);
    QCOMPARE(table->childCount(), CELLS);
    QCOMPARE(table->child(CELLS), nullptr);
    for (int i = 0; i < CELLS; ++i) {
        QAccessibleInterface *cell = table->child(i);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->parent(), table);
        QCOMPARE(table->indexOfChild(cell), i);
        const int row = i / COLUMNS;
        const int column = i % COLUMNS;
        QCOMPARE(grid->cellAt(row, column), cell);
        QAccessibleTableCellInterface *place = cell->tableCellInterface();
        QVERIFY(place != nullptr);
        QCOMPARE(place->rowIndex(), row);
        QCOMPARE(place->columnIndex(), column);
        QCOMPARE(place->table(), table);
        // The top row first, as seen.
        QCOMPARE(cell->text(QAccessible::Name), CellName(column + 1, ROWS - row, "vide"));
        const QRect onScreen(w->client->mapToGlobal(QPoint(20 + 50 * column, 40 + 50 * row)), QSize(50, 50));
        QCOMPARE(cell->rect(), onScreen);
        QCOMPARE(table->childAt(onScreen.center().x(), onScreen.center().y()), cell);
        QCOMPARE(client->childAt(onScreen.center().x(), onScreen.center().y()), table);
    }
}

void AccessibleTest::cellNames_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("index");  // child of the table
    QTest::addColumn<QString>("name");
    QTest::newRow("empty board, top left") << "" << 0 << CellName(1, 6, "vide");
    QTest::newRow("empty board, bottom right") << "" << 41 << CellName(7, 1, "vide");
    QTest::newRow("red in the middle column") << "4" << 38 << CellName(4, 1, "rouge");
    QTest::newRow("yellow on top of it") << "44" << 31 << CellName(4, 2, "jaune");
    QTest::newRow("above them, still empty") << "44" << 24 << CellName(4, 3, "vide");
    QTest::newRow("bottom left") << "1" << 35 << CellName(1, 1, "rouge");
    QTest::newRow("a full column's top") << "444444" << 3 << CellName(4, 6, "jaune");
}

void AccessibleTest::cellNames()
{
    QFETCH(QString, moves);
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(SetUpGamePosition(w->engine, moves), QString());
    QCOMPARE(Table()->child(index)->text(QAccessible::Name), name);
}

void AccessibleTest::sameInterfaceEveryTime()
{
    QAccessibleInterface *table = Table();
    const QAccessible::Id tableId = QAccessible::uniqueId(table);
    QList<QAccessibleInterface *> cells;
    QList<QAccessible::Id> ids;
    for (int i = 0; i < CELLS; ++i) {
        cells << table->child(i);
        ids << QAccessible::uniqueId(cells.last());
    }
    // A game on, and a new one.
    Press(3);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QCOMPARE(Table(), table);
    QCOMPARE(QAccessible::uniqueId(Table()), tableId);
    for (int i = 0; i < CELLS; ++i) {
        QCOMPARE(table->child(i), cells[i]);
        QCOMPARE(QAccessible::uniqueId(table->child(i)), ids[i]);
        QCOMPARE(QAccessible::accessibleInterface(ids[i]), cells[i]);
    }
    // The focus went to cells of the same table.
    QVERIFY(!spoken.isEmpty());
    for (const Spoken &s : spoken) {
        QVERIFY(s.object == Client() || cells.contains(s.object));
    }

    // Gone with the window, the table and its cells with it.
    delete w;
    w = nullptr;
    QCOMPARE(QAccessible::accessibleInterface(tableId), nullptr);
    for (const QAccessible::Id id : ids) {
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    }
}

void AccessibleTest::chosenColumn_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("keys");  // L: Left, R: Right
    QTest::addColumn<int>("column");    // the chosen column, 1 to 7
    QTest::addColumn<QString>("said");  // the focused cell's name and description

    QTest::newRow("Left") << ""
                          << "L" << 3 << CellName(3, 1, "vide") + " | ";
    QTest::newRow("Right") << ""
                           << "R" << 5 << CellName(5, 1, "vide") + " | ";
    QTest::newRow("Left, Right: back in the middle") << ""
                                                     << "LR" << 4 << CellName(4, 1, "vide") + " | ";
    QTest::newRow("stops at the left edge") << ""
                                            << "LLLLL" << 1 << CellName(1, 1, "vide") + " | ";
    QTest::newRow("stops at the right edge") << ""
                                             << "RRRRRRR" << 7 << CellName(7, 1, "vide") + " | ";
    QTest::newRow("the lowest free cell") << "3131"
                                          << "L" << 3 << CellName(3, 3, "vide") + " | ";
    QTest::newRow("a full column: its top cell") << "444444"
                                                 << "RL" << 4 << CellName(4, 6, "jaune") + " | Colonne 4 pleine.";
}

void AccessibleTest::chosenColumn()
{
    QFETCH(QString, moves);
    QFETCH(QString, keys);
    QFETCH(int, column);
    QFETCH(QString, said);
    QCOMPARE(SetUpGamePosition(w->engine, moves), QString());
    Keys(keys);
    QCOMPARE(w->client->board.ChosenColumn(), column - 1);
    // One focus event per key, on a cell; the last one on the chosen column's.
    QCOMPARE(spoken.size(), keys.size());
    QCOMPARE(SpokenCells().last(), said);
    QAccessibleInterface *focused = spoken.last().object;
    QCOMPARE(Table()->focusChild(), focused);
    QCOMPARE(Client()->focusChild(), focused);
    for (int i = 0; i < CELLS; ++i) {
        QAccessibleInterface *cell = Table()->child(i);
        QCOMPARE(cell->state().focused, cell == focused);
    }
    // Nothing is played.
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), int(moves.size()));
}

void AccessibleTest::personAndMachineSpoken()
{
    std::uint8_t before[CELLS + 1];
    std::memcpy(before, w->engine.cells, sizeof before);
    QTest::keyClick(w->windowHandle(), Qt::Key_4);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    before[4] = RED;
    const int machine = NewStone(before, w->engine.cells);
    const QString reply = Reply(w->engine, machine);
    const QString thinks = QStringLiteral(" | Vous jouez en colonne 4. La machine réfléchit.");
    QCOMPARE(SpokenCells(), QStringList({CellName(4, 1, "rouge") + thinks, reply}));
    // The latest news stays readable on the table.
    QCOMPARE(Table()->text(QAccessible::Description), reply.section(QStringLiteral(" | "), 1));

    // Space plays the chosen column, which is still the middle one; Right and Left first bring
    // the focus back to the chosen column, on the lowest free cell.
    Hush();
    Keys(QStringLiteral("RL"));
    const QStringList moved{NameOfCell(w->engine, w->engine.colTop[4]) + " | ",
                            NameOfCell(w->engine, w->engine.colTop[3]) + " | "};
    const int person = w->engine.colTop[3];
    std::memcpy(before, w->engine.cells, sizeof before);
    before[person] = RED;
    QTest::keyClick(w->windowHandle(), Qt::Key_Space);
    QCOMPARE(w->engine.cells[person], RED);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 2);
    const int second = NewStone(before, w->engine.cells);
    QCOMPARE(SpokenCells(), moved + QStringList({NameOfCell(w->engine, person) + thinks, Reply(w->engine, second)}));
}

void AccessibleTest::endsSpoken_data()
{
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("press");  // the person's column, 1 to 7
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("said");

    const QString thinks = QStringLiteral(" | Vous jouez en colonne %1. La machine réfléchit.");
    QTest::newRow("the person, red, wins")
        << true << "121212" << 1 << "Rouge gagne"
        << QStringList{CellName(1, 4, "rouge") + " | Rouge gagne : vous avez gagné."};
    QTest::newRow("the person, yellow, wins")
        << false << "3212121" << 2 << "Jaune gagne"
        << QStringList{CellName(2, 4, "jaune") + " | Jaune gagne : vous avez gagné."};
    QTest::newRow("the machine, yellow, wins")
        << true << "121232" << 6 << "Jaune gagne"
        << QStringList{CellName(6, 1, "rouge") + thinks.arg(6),
                       CellName(2, 4, "jaune") + " | Jaune gagne : la machine a gagné."};
    QTest::newRow("the machine, red, wins")
        << false << "12121" << 6 << "Rouge gagne"
        << QStringList{CellName(6, 1, "jaune") + thinks.arg(6),
                       CellName(1, 4, "rouge") + " | Rouge gagne : la machine a gagné."};
    QTest::newRow("the machine's stone fills the board")
        << true << QString::fromLatin1(DRAWN_GAME).left(CELLS - 2) << 2 << ""
        << QStringList{CellName(2, 5, "rouge") + thinks.arg(2),
                       CellName(2, 6, "jaune") + " | Plateau plein : partie nulle."};
    QTest::newRow("the person's stone fills the board")
        << false << QString::fromLatin1(DRAWN_GAME).left(CELLS - 1) << 2 << ""
        << QStringList{CellName(2, 6, "jaune") + " | Plateau plein : partie nulle."};
    QTest::newRow("a full column") << true << "444444" << 4 << "Coup impossible"
                                   << QStringList{CellName(4, 6, "jaune") + " | Colonne 4 pleine."};
}

void AccessibleTest::endsSpoken()
{
    QFETCH(bool, personRed);
    QFETCH(QString, moves);
    QFETCH(int, press);
    QFETCH(QString, box);
    QFETCH(QStringList, said);
    if (!personRed) {
        w->aveclesBlancs1Click();
    }
    QCOMPARE(SetUpGamePosition(w->engine, moves), QString());
    Hush();
    BoxCloser boxes;
    Press(press - 1);
    QTRY_COMPARE(boxes.texts, box.isEmpty() ? QStringList{} : QStringList{box});
    QTRY_VERIFY(!w->Thinking() && !w->MachineTurnPending() && QApplication::activeModalWidget() == nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(SpokenCells(), said);
    QCOMPARE(Table()->text(QAccessible::Description), said.last().section(QStringLiteral(" | "), 1));
    // Back on the board after the box, the reader is on the cell of the news again.
    QTRY_VERIFY(w->client->hasFocus());
    QTRY_VERIFY(!spoken.isEmpty() && spoken.last().role == QAccessible::Cell);
    QCOMPARE(spoken.last().description, said.last().section(QStringLiteral(" | "), 1));
}

void AccessibleTest::newGameSpoken_data()
{
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<QString>("told");
    const QString red = QStringLiteral("Nouvelle partie : vous avez les rouges, à vous de jouer.");
    const QString yellow = QStringLiteral("Nouvelle partie : vous avez les jaunes, la machine commence.");
    QTest::newRow("Joueur / Machine") << true << false << red;
    QTest::newRow("Machine / Joueur") << false << false << yellow;
    // A menu gives the focus back to the board as it closes, just before its command runs.
    QTest::newRow("Joueur / Machine, from the menu") << true << true << red;
    QTest::newRow("Machine / Joueur, from the menu") << false << true << yellow;
}

void AccessibleTest::newGameSpoken()
{
    QFETCH(bool, personRed);
    QFETCH(bool, fromMenu);
    QFETCH(QString, told);
    // A game with stones, the chosen column moved away from the middle.
    Press(0);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    Keys(QStringLiteral("RRR"));
    Hush();

    if (fromMenu) {
        w->client->clearFocus();
        w->client->setFocus(Qt::PopupFocusReason);
        QVERIFY(w->client->hasFocus());
    }
    (personRed ? w->aveclesNoirs1 : w->aveclesBlancs1)->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(w->client->board.ChosenColumn(), 3);
    QStringList expected{CellName(4, 1, "vide") + " | " + told};
    if (!personRed) {
        std::uint8_t empty[CELLS + 1] = {};
        const int machine = NewStone(empty, w->engine.cells);
        expected << Reply(w->engine, machine);
    }
    QCOMPARE(SpokenCells(), expected);
}

// A screen reader keeps the name and description it has read of an object until it is told that
// they changed: it is, before the focus comes to the cell.
void AccessibleTest::changesToldBeforeTheFocus()
{
    QAccessibleInterface *table = Table();
    QAccessibleInterface *middle = table->child(38);  // column 4, bottom row
    Keys(QStringLiteral("L"));
    QAccessibleInterface *left = table->child(37);
    QCOMPARE(heard, (QList<QPair<QAccessible::Event, QAccessibleInterface *>>{{QAccessible::Focus, left}}));
    // The cell left keeps its news, until news of its own.
    QCOMPARE(middle->text(QAccessible::Description),
             QStringLiteral("Nouvelle partie : vous avez les rouges, à vous de jouer."));
    Keys(QStringLiteral("R"));
    QCOMPARE(middle->text(QAccessible::Description), QString());
    Hush();
    QTest::keyClick(w->windowHandle(), Qt::Key_Space);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    const QList<QPair<QAccessible::Event, QAccessibleInterface *>> stone{{QAccessible::NameChanged, middle},
                                                                         {QAccessible::DescriptionChanged, middle},
                                                                         {QAccessible::DescriptionChanged, table},
                                                                         {QAccessible::Focus, middle}};
    QVERIFY(heard.size() > 4);
    QCOMPARE(heard.mid(0, 4), stone);
    // Still the person's news while the machine's stone is told of elsewhere.
    QCOMPARE(middle->text(QAccessible::Description), QStringLiteral("Vous jouez en colonne 4. La machine réfléchit."));

    // A new game: every cell emptied is told of, each once.
    Hush();
    w->aveclesNoirs1->trigger();
    QList<QAccessibleInterface *> renamed;
    for (const auto &[what, object] : heard) {
        if (what == QAccessible::NameChanged && table->indexOfChild(object) >= 0) {
            renamed << object;
        }
    }
    QCOMPARE(renamed.size(), 2);
    QVERIFY(renamed.contains(middle));
    QCOMPARE(heard.last().first, QAccessible::Focus);
    // The emptied cells have lost their news; the middle one has the new game's.
    for (int i = 0; i < CELLS; ++i) {
        const QString news = table->child(i)->text(QAccessible::Description);
        QCOMPARE(news,
                 i == 38 ? QStringLiteral("Nouvelle partie : vous avez les rouges, à vous de jouer.") : QString());
    }
}

void AccessibleTest::legendAndButtonNames()
{
    auto name = [](QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
    QCOMPARE(name(w->Shape1), QStringLiteral("Rouge"));
    QCOMPARE(name(w->Shape2), QStringLiteral("Jaune"));
    QCOMPARE(name(w->SpeedButton1), QStringLiteral("Nouvelle partie"));
    QCOMPARE(name(w->LblRouge), QStringLiteral("Rouge : Joueur"));
    QCOMPARE(name(w->LblJaune), QStringLiteral("Jaune : Machine"));

    w->aveclesBlancs1->trigger();
    QCOMPARE(name(w->LblRouge), QStringLiteral("Rouge : Machine"));
    QCOMPARE(name(w->LblJaune), QStringLiteral("Jaune : Joueur"));
    // The labels' texts themselves stay as they are shown.
    QCOMPARE(w->LblRouge->text(), QStringLiteral("Machine"));

    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QCOMPARE(name(w->LblRouge), QStringLiteral("Rouge : Joueur"));
    QCOMPARE(name(w->LblJaune), QStringLiteral("Jaune : Machine"));
}

// As QTEST_MAIN, with the program's own application object.
int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    AccessibleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessible_test.moc"
