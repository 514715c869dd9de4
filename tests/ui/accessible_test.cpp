// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The window as a screen reader finds it, under the offscreen platform: the list "Plateau" of its
// columns and cells, the focus that moves only when the chosen place does, the news said apart
// after it, and the legend's names. Thinks are capped at depth 3, so that the machine's replies
// take milliseconds and always repeat.
#include <QAccessible>
#include <QAccessibleEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include "Application.h"
#include "FmMain_.h"
#include "MenuFocus.h"
#include "Sentences.h"
#include "window_helpers.h"

namespace {

// What a screen reader would say, in order: "focus: NAME" for a focus event on the board, "news:
// TEXT" for a notification shown or an announcement.
QStringList said;
// The objects of the focus events, and of the name changes, in order with them.
using Heard = QPair<QAccessible::Event, QAccessibleInterface *>;
QList<Heard> heard;
// For each name change, its object and how many things had been said before it.
QList<QPair<QAccessibleInterface *, qsizetype>> renamedAfter;
QAccessibleInterface *lastFocused = nullptr;  // the object of the last focus event

void Listen(QAccessibleEvent *event)
{
    QAccessibleInterface *object = event->accessibleInterface();
    // Qt's own focus events for the client area, when it gets the keyboard, left out; and a focus
    // on the object that has it already, which a screen reader takes as nothing new to read.
    if (event->type() == QAccessible::Focus && object != lastFocused &&
        (object->role() == QAccessible::ListItem || object->role() == QAccessible::Cell)) {
        said << QStringLiteral("focus: ") + object->text(QAccessible::Name);
    }
    if (event->type() == QAccessible::Focus) {
        lastFocused = object;
    }
    if (event->type() == QAccessible::ObjectShow && object->role() == QAccessible::Notification) {
        said << QStringLiteral("news: ") + object->text(QAccessible::Name);
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Where Qt has announcements, the news goes out as one instead of a notification shown.
    if (event->type() == QAccessible::Announcement) {
        said << QStringLiteral("news: ") + static_cast<QAccessibleAnnouncementEvent *>(event)->message();
    }
#endif
    if (event->type() == QAccessible::Focus || event->type() == QAccessible::NameChanged) {
        heard.append({event->type(), object});
    }
    if (event->type() == QAccessible::NameChanged) {
        renamedAfter.append({object, said.size()});
    }
}

// How many things had been said before each name change of `object`.
QList<qsizetype> RenamedAfter(const QAccessibleInterface *object)
{
    QList<qsizetype> counts;
    for (const auto &[renamed, count] : renamedAfter) {
        if (renamed == object) {
            counts << count;
        }
    }
    return counts;
}

// What was said with `kind`: "news: " or "focus: ".
QStringList Said(const QString &kind)
{
    QStringList lines;
    for (const QString &line : said) {
        if (line.startsWith(kind)) {
            lines << line.mid(kind.size());
        }
    }
    return lines;
}

QStringList News() { return Said(QStringLiteral("news: ")); }
QStringList Focused() { return Said(QStringLiteral("focus: ")); }

QPoint ColumnCentre(int column) { return QPoint(45 + 50 * column, 190); }

QString CellName(int column, int rowFromBottom, const char *content)
{
    return QStringLiteral("Colonne %1, rangée %2 : %3").arg(column).arg(rowFromBottom).arg(QLatin1String(content));
}

// The column (1 to 7) of the one stone that `after` holds and `before` does not.
int NewStoneColumn(const std::uint8_t *before, const std::uint8_t *after)
{
    for (int n = 1; n <= CELLS; ++n) {
        if (before[n] == EMPTY && after[n] != EMPTY) {
            return (n - 1) % COLUMNS + 1;
        }
    }
    return 0;
}

QString Reply(int machine) { return QStringLiteral("La machine joue en colonne %1.").arg(machine); }

// A drawn game: 42 stones, red first, and no four in a row anywhere. Its last two stones both go
// into column 2.
const char *const DRAWN_GAME = "257771314744647214154617633623313656555222";

const QString RED_NEW_GAME = QStringLiteral("Nouvelle partie : vous avez les rouges, à vous de jouer.");
const QString YELLOW_NEW_GAME = QStringLiteral("Nouvelle partie : vous avez les jaunes, la machine commence.");

}  // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void structure();
    void names_data();
    void names();
    void sameInterfaceEveryTime();
    void chosenPlace_data();
    void chosenPlace();
    void personAndMachineSpoken();
    void endsSpoken_data();
    void endsSpoken();
    void everyKeyAnswers();
    void keysAndLevelTold();
    void newGameSpoken_data();
    void newGameSpoken();
    void changesToldBeforeTheFocus();
    void legendAndButtonNames();
    void menuKeepsTheReader();

private:
    QAccessibleInterface *Client() const { return QAccessible::queryAccessibleInterface(w->client); }
    QAccessibleInterface *List() const
    {
        QAccessibleInterface *client = Client();
        for (int i = 0; i < client->childCount(); ++i) {
            if (client->child(i)->role() == QAccessible::List) {
                return client->child(i);
            }
        }
        return nullptr;
    }
    // L, R, U, D: the arrows.
    void Keys(const QString &keys)
    {
        for (const QChar key : keys) {
            const Qt::Key arrow = key == QLatin1Char('L')   ? Qt::Key_Left
                                  : key == QLatin1Char('R') ? Qt::Key_Right
                                  : key == QLatin1Char('U') ? Qt::Key_Up
                                                            : Qt::Key_Down;
            QTest::keyClick(w->windowHandle(), arrow);
        }
    }
    // Runs the events queued so far, such as the re-reading of the chosen place, and forgets
    // what was said.
    void Hush()
    {
        QCoreApplication::processEvents();
        said.clear();
        heard.clear();
        renamedAfter.clear();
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
    said.clear();
    heard.clear();
    renamedAfter.clear();
    lastFocused = nullptr;
}

void AccessibleTest::structure()
{
    QAccessibleInterface *client = Client();
    QAccessibleInterface *list = List();
    QVERIFY(list != nullptr);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Plateau"));
    QCOMPARE(list->object(), nullptr);  // no widget of its own
    QCOMPARE(list->parent(), client);
    QCOMPARE(client->child(client->indexOfChild(list)), list);
    QCOMPARE(list->window(), w->windowHandle());
    // No table: a screen reader would read its whole rows and count them from the top.
    QCOMPARE(list->tableInterface(), nullptr);
    // Beside the client area's own children.
    for (QWidget *own : {static_cast<QWidget *>(w->Panel1), static_cast<QWidget *>(w->Panel2),
                         static_cast<QWidget *>(w->LblRouge), static_cast<QWidget *>(w->Shape1)}) {
        QVERIFY(client->indexOfChild(QAccessible::queryAccessibleInterface(own)) >= 0);
    }
    QCOMPARE(list->rect(), QRect(w->client->mapToGlobal(QPoint(20, 40)), QSize(350, 300)));

    QCOMPARE(list->childCount(), COLUMNS);
    QCOMPARE(list->child(COLUMNS), nullptr);
    for (int c = 0; c < COLUMNS; ++c) {
        QAccessibleInterface *column = list->child(c);
        QVERIFY(column != nullptr);
        QCOMPARE(column->role(), QAccessible::ListItem);
        QCOMPARE(column->parent(), list);
        QCOMPARE(list->indexOfChild(column), c);
        QCOMPARE(column->text(QAccessible::Name), QStringLiteral("Colonne %1 : 6 cases libres").arg(c + 1));
        const QRect columnOnScreen(w->client->mapToGlobal(QPoint(20 + 50 * c, 40)), QSize(50, 300));
        QCOMPARE(column->rect(), columnOnScreen);
        QCOMPARE(list->childAt(columnOnScreen.center().x(), columnOnScreen.center().y()), column);
        QCOMPARE(client->childAt(columnOnScreen.center().x(), columnOnScreen.center().y()), list);
        QCOMPARE(column->childCount(), ROWS);
        for (int r = 0; r < ROWS; ++r) {
            // The bottom cell first: its place in the column is its row, as named.
            QAccessibleInterface *cell = column->child(r);
            QVERIFY(cell != nullptr);
            // A table cell: a reader that reads a focused list item with its children skips it.
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->parent(), column);
            QCOMPARE(column->indexOfChild(cell), r);
            QCOMPARE(cell->childCount(), 0);
            QCOMPARE(cell->text(QAccessible::Name), CellName(c + 1, r + 1, "vide"));
            const QRect onScreen(w->client->mapToGlobal(QPoint(20 + 50 * c, 290 - 50 * r)), QSize(50, 50));
            QCOMPARE(cell->rect(), onScreen);
            QCOMPARE(column->childAt(onScreen.center().x(), onScreen.center().y()), cell);
        }
    }
    // The news, after the list, never focused.
    QAccessibleInterface *news = w->client->accessible.News();
    QCOMPARE(news->role(), QAccessible::Notification);
    QCOMPARE(news->parent(), client);
    QVERIFY(client->indexOfChild(news) > client->indexOfChild(list));
    QVERIFY(!news->state().focusable);
}

void AccessibleTest::names_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("column");  // 1 to 7
    QTest::addColumn<int>("row");     // 0 for the column, 1 to 6 from the bottom
    QTest::addColumn<QString>("name");
    QTest::newRow("bottom left, empty") << "" << 1 << 1 << CellName(1, 1, "vide");
    QTest::newRow("top right, empty") << "" << 7 << 6 << CellName(7, 6, "vide");
    QTest::newRow("red in the middle column") << "4" << 4 << 1 << CellName(4, 1, "rouge");
    QTest::newRow("yellow on top of it") << "44" << 4 << 2 << CellName(4, 2, "jaune");
    QTest::newRow("above them, still empty") << "44" << 4 << 3 << CellName(4, 3, "vide");
    QTest::newRow("a full column's top") << "444444" << 4 << 6 << CellName(4, 6, "jaune");
    QTest::newRow("the column of two") << "44" << 4 << 0 << "Colonne 4 : rouge, jaune, 4 cases libres";
    QTest::newRow("a full column") << "444444" << 4 << 0
                                   << "Colonne 4 : rouge, jaune, rouge, jaune, rouge, jaune, pleine";
    QTest::newRow("its neighbour") << "444444" << 5 << 0 << "Colonne 5 : 6 cases libres";
}

void AccessibleTest::names()
{
    QFETCH(QString, moves);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, name);
    QCOMPARE(SetUpGamePosition(w->engine, moves), QString());
    QAccessibleInterface *place = List()->child(column - 1);
    if (row > 0) {
        place = place->child(row - 1);
    }
    QCOMPARE(place->text(QAccessible::Name), name);
}

void AccessibleTest::sameInterfaceEveryTime()
{
    QAccessibleInterface *list = List();
    const QAccessible::Id listId = QAccessible::uniqueId(list);
    QList<QAccessibleInterface *> places;
    for (int c = 0; c < COLUMNS; ++c) {
        places << list->child(c);
        for (int r = 0; r < ROWS; ++r) {
            places << list->child(c)->child(r);
        }
    }
    QList<QAccessible::Id> ids;
    for (QAccessibleInterface *place : places) {
        ids << QAccessible::uniqueId(place);
    }
    // A game on, and a new one.
    Press(3);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QCOMPARE(List(), list);
    QCOMPARE(QAccessible::uniqueId(List()), listId);
    int i = 0;
    for (int c = 0; c < COLUMNS; ++c) {
        QCOMPARE(list->child(c), places[i++]);
        for (int r = 0; r < ROWS; ++r) {
            QCOMPARE(list->child(c)->child(r), places[i++]);
        }
    }

    // Gone with the window, the list and its places with it.
    delete w;
    w = nullptr;
    QCOMPARE(QAccessible::accessibleInterface(listId), nullptr);
    for (const QAccessible::Id id : ids) {
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    }
}

void AccessibleTest::chosenPlace_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("keys");  // L, R, U, D: the arrows
    QTest::addColumn<int>("column");    // the chosen column, 1 to 7
    QTest::addColumn<int>("row");       // 0 on the column, else the cell's row from the bottom
    QTest::addColumn<QStringList>("said");

    QTest::newRow("Left") << ""
                          << "L" << 3 << 0 << QStringList{"focus: Colonne 3 : 6 cases libres"};
    QTest::newRow("Right, then Left: back in the middle")
        << "4"
        << "RL" << 4 << 0
        << QStringList{"focus: Colonne 5 : 6 cases libres", "focus: Colonne 4 : rouge, 5 cases libres"};
    QTest::newRow("Left at the left edge says so, and stays")
        << ""
        << "LLLL" << 1 << 0
        << QStringList{"focus: Colonne 3 : 6 cases libres", "focus: Colonne 2 : 6 cases libres",
                       "focus: Colonne 1 : 6 cases libres", "news: Colonne 1, bord gauche."};
    QTest::newRow("Right at the right edge says so")
        << ""
        << "RRRR" << 7 << 0
        << QStringList{"focus: Colonne 5 : 6 cases libres", "focus: Colonne 6 : 6 cases libres",
                       "focus: Colonne 7 : 6 cases libres", "news: Colonne 7, bord droit."};
    QTest::newRow("Up into the column, from the bottom")
        << "44"
        << "UU" << 4 << 2 << QStringList{"focus: " + CellName(4, 1, "rouge"), "focus: " + CellName(4, 2, "jaune")};
    QTest::newRow("Down back to the column, and its end")
        << ""
        << "UDD" << 4 << 0
        << QStringList{"focus: " + CellName(4, 1, "vide"), "focus: Colonne 4 : 6 cases libres",
                       "news: Bas de la colonne."};
    QTest::newRow("Up to the top, and its end")
        << ""
        << "UUUUUUU" << 4 << 6 << QStringList{"focus: " + CellName(4, 1, "vide"), "focus: " + CellName(4, 2, "vide"),
                                              "focus: " + CellName(4, 3, "vide"), "focus: " + CellName(4, 4, "vide"),
                                              "focus: " + CellName(4, 5, "vide"), "focus: " + CellName(4, 6, "vide"),
                                              "news: Haut de la colonne."};
    QTest::newRow("Left from a cell: the next column itself")
        << ""
        << "UUL" << 3 << 0
        << QStringList{"focus: " + CellName(4, 1, "vide"), "focus: " + CellName(4, 2, "vide"),
                       "focus: Colonne 3 : 6 cases libres"};
}

void AccessibleTest::chosenPlace()
{
    QFETCH(QString, moves);
    QFETCH(QString, keys);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QStringList, said);
    QCOMPARE(SetUpGamePosition(w->engine, moves), QString());
    Keys(keys);
    QCOMPARE(w->client->board.ChosenColumn(), column - 1);
    QCOMPARE(w->client->board.ChosenRow(), row);
    QCOMPARE(::said, said);
    // The reader's focus is where the keys are.
    QAccessibleInterface *focused = List()->child(column - 1);
    if (row > 0) {
        focused = focused->child(row - 1);
    }
    QCOMPARE(Client()->focusChild(), focused);
    QCOMPARE(List()->focusChild(), focused);
    for (int c = 0; c < COLUMNS; ++c) {
        QAccessibleInterface *place = List()->child(c);
        QCOMPARE(place->state().focused, place == focused);
        for (int r = 0; r < ROWS; ++r) {
            QCOMPARE(place->child(r)->state().focused, place->child(r) == focused);
        }
    }
    // Nothing is played.
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), int(moves.size()));
}

void AccessibleTest::personAndMachineSpoken()
{
    // The digit of the chosen column: the focus stays where it is, the news says the move.
    std::uint8_t before[CELLS + 1];
    std::memcpy(before, w->engine.cells, sizeof before);
    QTest::keyClick(w->windowHandle(), Qt::Key_4);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    before[4] = RED;
    const int machine = NewStoneColumn(before, w->engine.cells);
    QCOMPARE(said, QStringList({"news: Vous jouez en colonne 4. La machine réfléchit.", "news: " + Reply(machine)}));
    QCOMPARE(w->client->accessible.News()->text(QAccessible::Name), Reply(machine));
    // The focused column is never renamed, which Orca 48 would read aloud on top of the news: it is
    // focused again, and a reader then reads its name afresh when asked.
    QCOMPARE(RenamedAfter(List()->child(3)), QList<qsizetype>{});
    QCOMPARE(heard.count(Heard{QAccessible::Focus, List()->child(3)}), machine == 4 ? 2 : 1);

    // Return after Left plays the column the reader is on; the digit of another column moves
    // the focus there first.
    Hush();
    Keys(QStringLiteral("L"));
    std::memcpy(before, w->engine.cells, sizeof before);
    before[w->engine.colTop[2]] = RED;
    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 2);
    const int second = NewStoneColumn(before, w->engine.cells);
    QCOMPARE(News(), QStringList({"Vous jouez en colonne 3. La machine réfléchit.", Reply(second)}));
    QCOMPARE(Focused().size(), 1);
    QCOMPARE(w->client->board.ChosenColumn(), 2);

    Hush();
    std::memcpy(before, w->engine.cells, sizeof before);
    before[w->engine.colTop[6]] = RED;
    QTest::keyClick(w->windowHandle(), Qt::Key_7);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 3);
    const int third = NewStoneColumn(before, w->engine.cells);
    // Read with the person's stone in it.
    QVERIFY(said.first().startsWith("focus: Colonne 7 : rouge"));
    QCOMPARE(News(), QStringList({"Vous jouez en colonne 7. La machine réfléchit.", Reply(third)}));
    QCOMPARE(w->client->board.ChosenColumn(), 6);
}

void AccessibleTest::endsSpoken_data()
{
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("press");  // the person's column, 1 to 7
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("spoken");  // what a screen reader reads of the box
    QTest::addColumn<QStringList>("news");

    const QString thinks = QStringLiteral("Vous jouez en colonne %1. La machine réfléchit.");
    // A win is read in its box, where the four stands with it; the machine's stone as its move first.
    QTest::newRow("the person, red, wins")
        << true << "121212" << 1 << "Rouge gagne"
        << "Rouge gagne : vous avez gagné, colonne 1, rangées 1 à 4." << QStringList{};
    QTest::newRow("the person, yellow, wins")
        << false << "3212121" << 2 << "Jaune gagne"
        << "Jaune gagne : vous avez gagné, colonne 2, rangées 1 à 4." << QStringList{};
    QTest::newRow("the machine, yellow, wins")
        << true << "121232" << 6 << "Jaune gagne"
        << "La machine joue en colonne 2. Jaune gagne : la machine a gagné, colonne 2, rangées 1 à 4."
        << QStringList{thinks.arg(6)};
    QTest::newRow("the machine, red, wins")
        << false << "12121" << 6 << "Rouge gagne"
        << "La machine joue en colonne 1. Rouge gagne : la machine a gagné, colonne 1, rangées 1 à 4."
        << QStringList{thinks.arg(6)};
    QTest::newRow("the person wins on a diagonal")
        << true << "1223433454" << 4 << "Rouge gagne"
        << "Rouge gagne : vous avez gagné, en diagonale, de colonne 1, rangée 1 à colonne 4, rangée 4."
        << QStringList{};
    QTest::newRow("the person wins on an anti-diagonal")
        << true << "7665455434" << 4 << "Rouge gagne"
        << "Rouge gagne : vous avez gagné, en diagonale, de colonne 7, rangée 1 à colonne 4, rangée 4."
        << QStringList{};
    QTest::newRow("the person wins on a row")
        << true << "112233" << 4 << "Rouge gagne"
        << "Rouge gagne : vous avez gagné, colonnes 1 à 4, rangée 1." << QStringList{};
    const QString drawn = QString::fromLatin1(DRAWN_GAME);
    const QString none;  // no box
    const QStringList drawNews{"Plateau plein : partie nulle."};
    QTest::newRow("the machine's stone fills the board")
        << true << drawn.left(CELLS - 2) << 2 << none << none << QStringList{thinks.arg(2), drawNews.first()};
    QTest::newRow("the person's stone fills the board")
        << false << drawn.left(CELLS - 1) << 2 << none << none << drawNews;
    const QString impossible = QStringLiteral("Coup impossible");  // read as it is shown
    QTest::newRow("a full column") << true << "444444" << 4 << impossible << impossible
                                   << QStringList{"Colonne 4 pleine."};
}

void AccessibleTest::endsSpoken()
{
    QFETCH(bool, personRed);
    QFETCH(QString, moves);
    QFETCH(int, press);
    QFETCH(QString, box);
    QFETCH(QString, spoken);
    QFETCH(QStringList, news);
    if (!personRed) {
        w->aveclesBlancs1Click();
    }
    QCOMPARE(SetUpGamePosition(w->engine, moves), QString());
    Hush();
    BoxCloser boxes;
    Press(press - 1);
    QTRY_COMPARE(boxes.texts, box.isEmpty() ? QStringList{} : QStringList{box});
    QCOMPARE(boxes.spoken, box.isEmpty() ? QStringList{} : QStringList{spoken});
    QTRY_VERIFY(!w->Thinking() && !w->MachineTurnPending() && QApplication::activeModalWidget() == nullptr);
    // Back on the board after the box, the reader is on the chosen column again, and hears the news.
    QTRY_VERIFY(w->client->hasFocus());
    QTRY_COMPARE(News(), news);
    if (!box.isEmpty()) {
        // Said in a later pass of events than the box's closing: waited for, the news being none.
        QTRY_VERIFY(!Focused().isEmpty());
        QCOMPARE(Focused().last(), List()->child(press - 1)->text(QAccessible::Name));
    }
}

// F1 shows the keys in a box that a reader reads whole, as one line; a level chosen is said.
void AccessibleTest::keysAndLevelTold()
{
    BoxCloser boxes;
    QTest::keyClick(w->windowHandle(), Qt::Key_F1);
    QTRY_COMPARE(boxes.texts, QStringList{KeysText()});
    QCOMPARE(boxes.spoken, QStringList{QString(KeysText()).replace(QLatin1Char('\n'), QLatin1Char(' '))});
    QTRY_VERIFY(w->client->hasFocus());
    Hush();
    w->N5sec1->trigger();
    QCOMPARE(News(), QStringList{"Niveau : 5 sec (moyen)."});
}

void AccessibleTest::everyKeyAnswers()
{
    // Before any think, and after one, the thinking key reads the labels with their captions.
    QTest::keyClick(w->windowHandle(), Qt::Key_R);
    QCOMPARE(News(), QStringList{"La machine n'a pas encore réfléchi."});
    Press(3);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    Hush();
    QTest::keyClick(w->windowHandle(), Qt::Key_R);
    QCOMPARE(News().size(), 1);
    QVERIFY(News().first().startsWith("Réflexion : profondeur "));
    QVERIFY(News().first().contains(w->Label1->text().section(QLatin1Char(' '), -1) + " positions examinées"));

    // While the machine's turn is on its way a play key says that it thinks, and plays nothing;
    // Left reads the board on. The keys are sent straight to the window: a key click would first
    // let the turn run.
    Hush();
    Press(3);
    QVERIFY(w->MachineTurnPending());
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_5}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString());
        QApplication::sendEvent(w, &press);
    }
    QCOMPARE(News().mid(1), (QStringList{"La machine réfléchit."}));
    QCOMPARE(Focused(), QStringList{"Colonne 3 : 6 cases libres"});
    QCOMPARE(w->client->board.ChosenColumn(), 2);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 2);
    QCOMPARE(Stones(w->engine, RED), 2);

    // After the end, a key that plays says how to start another game.
    QCOMPARE(SetUpGamePosition(w->engine, "121212"), QString());
    BoxCloser boxes;
    Press(0);
    QTRY_COMPARE(boxes.texts, QStringList{"Rouge gagne"});
    QTRY_VERIFY(w->client->hasFocus());
    QCoreApplication::processEvents();
    Hush();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_2}) {
        QTest::keyClick(w->windowHandle(), key);
    }
    QCOMPARE(said, QStringList(2, "news: Partie terminée. Ctrl+N pour une nouvelle partie."));

    // So after a drawn game, rather than a box for a full column.
    // The set-up refuses a full board: its last stone, yellow's, is dropped by hand.
    const QString drawn = QString::fromLatin1(DRAWN_GAME);
    QCOMPARE(SetUpGamePosition(w->engine, drawn.chopped(1)), QString());
    w->engine.MakeMove(drawn.back().digitValue() - 1, YELLOW);
    Hush();
    QTest::keyClick(w->windowHandle(), Qt::Key_Space);
    QCOMPARE(said, QStringList{"news: Partie terminée. Ctrl+N pour une nouvelle partie."});
    QCOMPARE(boxes.texts, QStringList{"Rouge gagne"});
}

void AccessibleTest::newGameSpoken_data()
{
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Joueur / Machine") << true << false;
    QTest::newRow("Machine / Joueur") << false << false;
    // A menu gives the focus back to the board as it closes, just before its command runs.
    QTest::newRow("Joueur / Machine, from the menu") << true << true;
    QTest::newRow("Machine / Joueur, from the menu") << false << true;
}

void AccessibleTest::newGameSpoken()
{
    QFETCH(bool, personRed);
    QFETCH(bool, fromMenu);
    // A game with stones, the chosen column moved away from the middle.
    Press(0);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    Keys(QStringLiteral("RR"));
    Hush();

    if (fromMenu) {
        w->client->clearFocus();
        w->client->setFocus(Qt::PopupFocusReason);
        QVERIFY(w->client->hasFocus());
    }
    (personRed ? w->aveclesNoirs1 : w->aveclesBlancs1)->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(w->client->board.ChosenColumn(), 3);
    QStringList news{personRed ? RED_NEW_GAME : YELLOW_NEW_GAME};
    if (!personRed) {
        std::uint8_t empty[CELLS + 1] = {};
        const int machine = NewStoneColumn(empty, w->engine.cells);
        news << QStringLiteral("La machine commence en colonne %1. À vous.").arg(machine);
    }
    // Read on the new game's empty board, once.
    const QString column = QStringLiteral("Colonne 4 : 6 cases libres");
    QCOMPARE(Focused(), QStringList{column});
    QCOMPARE(News().join(' '), news.join(' '));
}

// A screen reader keeps the name it has read of an object until it is told that it changed: it
// is, before the focus moves or the news comes. The place it is on is focused again instead.
void AccessibleTest::changesToldBeforeTheFocus()
{
    QAccessibleInterface *middle = List()->child(3);
    QAccessibleInterface *bottom = middle->child(0);
    QTest::keyClick(w->windowHandle(), Qt::Key_Space);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    // The person's stone: its cell renamed, then its column, the place the reader is on, focused
    // again, which reads nothing; the news says the move.
    QVERIFY(heard.size() >= 2);
    QCOMPARE(heard.mid(0, 2), (QList<Heard>{{QAccessible::NameChanged, bottom}, {QAccessible::Focus, middle}}));
    QCOMPARE(said.first(), QStringLiteral("news: Vous jouez en colonne 4. La machine réfléchit."));
    QCOMPARE(RenamedAfter(middle), QList<qsizetype>{});

    // A new game: every cell emptied is told of, each with its column.
    Hush();
    w->aveclesNoirs1->trigger();
    int renamedCells = 0;
    for (const auto &[what, object] : heard) {
        renamedCells += what == QAccessible::NameChanged && object->role() == QAccessible::Cell ? 1 : 0;
    }
    QCOMPARE(renamedCells, 2);
    QCOMPARE(said, QStringList{"news: " + RED_NEW_GAME});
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

// While a menu is open, the focus news Qt sends for the board's host is kept from the reader; the
// menu's own items, and the host once the menu is closed, still reach it.
void AccessibleTest::menuKeepsTheReader()
{
    TMenuFocus mend;
    QAccessibleInterface *host = QAccessible::queryAccessibleInterface(w->client);
    auto focusOn = [](QObject *object, int child = -1) {
        QAccessibleEvent focus(object, QAccessible::Focus);
        if (child >= 0) {
            focus.setChild(child);
        }
        QAccessible::updateAccessibility(&focus);
    };
    w->Fichier1->popup(w->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(QApplication::activePopupWidget() == w->Fichier1);
    heard.clear();
    focusOn(w->client);
    focusOn(w->Fichier1, 1);
    QCOMPARE(heard.size(), 1);
    QCOMPARE(heard.first().second, QAccessible::queryAccessibleInterface(w->Fichier1)->child(1));

    // From the menu bar to a menu, the menu's item waits until the menu's name has been heard, and
    // goes unsaid when the person has moved on meanwhile.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(w->MainMenu1);
    QAccessibleInterface *items = QAccessible::queryAccessibleInterface(w->Fichier1);
    w->Fichier1->setActiveAction(w->Quitter1);
    QCoreApplication::processEvents();
    heard.clear();
    focusOn(w->MainMenu1, 0);
    focusOn(w->Fichier1, 1);
    QCOMPARE(heard, (QList<Heard>{{QAccessible::Focus, bar->child(0)}}));
    QTest::qWait(400);
    QCOMPARE(heard.size(), 1);
    QTRY_COMPARE(heard, (QList<Heard>{{QAccessible::Focus, bar->child(0)}, {QAccessible::Focus, items->child(1)}}));
    heard.clear();
    focusOn(w->MainMenu1, 0);
    focusOn(w->Fichier1, 1);
    QCoreApplication::processEvents();
    focusOn(w->Fichier1, 0);
    QTest::qWait(1200);
    QCOMPARE(heard, (QList<Heard>{{QAccessible::Focus, bar->child(0)}, {QAccessible::Focus, items->child(0)}}));

    w->Fichier1->hide();
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    heard.clear();
    focusOn(w->client);
    QCOMPARE(heard, (QList<Heard>{{QAccessible::Focus, host}}));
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
