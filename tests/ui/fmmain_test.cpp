// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The main window under the offscreen platform: layout, board, presses, keys, menus, notifications,
// the machine's turn and the window's life during it. Thinks are capped at a small depth so that
// games take milliseconds and always go the same way, except where a test needs the clock.
#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include "Application.h"
#include "FmMain_.h"
#include "window_helpers.h"

namespace {

// Drives a real window with the mouse, keys, menus and posted events, then compares the engine's
// state with what was painted. Each test row gets a new window from init() and loses it in
// cleanup(). An accepted press drops the stone and queues the machine's turn; the search that
// follows polls for events, so the timers of AtMidIteration() and AtFirstPause() can act while it
// runs. Tests that need a lasting search raise the cap to LONG_THINK_DEPTH or let the clock
// decide, while the small cap of init() keeps the others short. BoxCloser records the message
// boxes that the tests then compare.
const QColor BACKGROUND(132, 116, 243);
const QColor BLACK(0, 0, 0);
// Serves twice: for the text of the embossed title and for the boxes behind the column numbers.
const QColor SILVER(192, 192, 192);
const QColor RED_STONE(255, 0, 0);
const QColor YELLOW_STONE(255, 255, 0);

// Sees the events that reach it through its own event().
class Receiver : public QObject {
public:
    QList<int> seen;
    bool event(QEvent *e) override
    {
        // Recorded before the base class handles it, so an event that QObject ignores is listed
        // too.
        seen << int(e->type());
        return QObject::event(e);
    }
};

// Runs `seen` when the object it filters receives a close event.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(std::function<void()> onClose) : seen(std::move(onClose)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            seen();
        }
        // False lets the close go on to the window, so watching it does not change its outcome. A
        // filter runs before the object's own handler, so the callback reads the state as it was
        // before the window reacted.
        return false;
    }

private:
    std::function<void()> seen;
};

// Throws from its event handler when it receives THROW_EVENT.
const QEvent::Type THROW_EVENT = QEvent::Type(QEvent::User + 1);
const char *const THROWN_MESSAGE = "Erreur dans un gestionnaire";
class Thrower : public QObject {
public:
    int thrown = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == THROW_EVENT) {
            // Counted before the throw, which leaves the function at once. The count shows that
            // the handler ran even in the rows where no box may appear.
            ++thrown;
            throw std::runtime_error(THROWN_MESSAGE);
        }
        return QObject::event(e);
    }
};

// A press anywhere on a column between the board's top and bottom plays that column, so one
// height, halfway down, serves them all. ColumnCentre(3) is (195, 190).
QPoint ColumnCentre(int column) { return QPoint(45 + 50 * column, 190); }

// The board with its grid and the column numbers, in client pixels.
const QRect BOARD_AREA(18, 38, 354, 324);
// The position "4" capped at this depth: its last iteration is long (4 M of its 5.3 M nodes).
constexpr int LONG_THINK_DEPTH = 14;
// The delay of the timer that midIterationEventsHandled starts inside an iteration. What is left
// of that iteration must last longer than this, or the timer would fire after it.
constexpr int TIMER_MS = 20;
// A stopped search unwinds within a few hundred nodes; a poll comes every 65536.
constexpr std::int64_t UNWIND_NODES = 4096;

}  // namespace

// Qt Test finds the tests through the private slots: they run in the order declared, init() and
// cleanup() surround every row, and a slot ending in _data supplies the rows of the test of the
// same name. The helpers below work on `w`, so they can be called only between init() and
// cleanup().
class FmMainTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUp();
    void layout_data();
    void layout();
    void menus();
    void toolbarTooltips_data();
    void toolbarTooltips();
    void embossedTitle();
    void boardPixels_data();
    void boardPixels();
    void repaintBoardPaintsAtOnce();
    void pressDropsStoneAndMachineAnswers();
    void clickEdges_data();
    void clickEdges();
    void fullColumnRefused();
    void winBoxes_data();
    void winBoxes();
    void machineJoueur();
    void newGameBoardShownDuringOpeningThink_data();
    void newGameBoardShownDuringOpeningThink();
    void wholeGame_data();
    void wholeGame();
    void speedButtonAlternatesSides();
    void levels_data();
    void levels();
    void commandsDisabledDuringRealThink();
    void levelChosenDuringThinkEndsIt();
    void doubleClickDropsOneStone();
    void staleMachineTurnDropped();
    void notificationConsumedWhateverTarget_data();
    void notificationConsumedWhateverTarget();
    void midIterationEventsHandled();
    void boxesHeldBackDuringThink_data();
    void boxesHeldBackDuringThink();
    void exceptionInHandlerShownAndGameGoesOn();
    void focusOnTheBoardOnly();
    void boardKeysIgnoredWhileThinking();
    void quitKey_data();
    void quitKey();
    void newGameKey_data();
    void newGameKey();
    void menuKey();
    void keys_data();
    void keys();
    void keysIgnoredWhileThinking();
    void stonesAtDevicePixelRatio_data();
    void stonesAtDevicePixelRatio();
    void windowPlacement_data();
    void windowPlacement();
    void levelMenuLook();
    void boxLook_data();
    void boxLook();
    // Last, with its quit-event row last: once a quit event has been handled, every later modal
    // box's event loop returns at once, as the application is quitting.
    void closeDuringThink_data();
    void closeDuringThink();

private:
    // Reads what is already on the window's surface and asks for no painting, unlike
    // QWidget::grab(), which renders the widget anew. A repaint that the program forgot therefore
    // shows up as old pixels.
    QImage Painted() const { return w->screen()->grabWindow(w->winId()).toImage(); }
    // A point of the client area in the window's painted image.
    QColor PaintedAt(const QImage &image, int x, int y) const
    {
        // The menu bar lies above the client area, so a client point is further down in the image
        // of the window. Without this mapping every test pixel would be off by the bar's height.
        const QPoint at = w->client->mapTo(w, QPoint(x, y));
        return image.pixelColor(at);
    }
    // Runs `action` once, inside iteration `depth` of the next think, at a poll of the search (the
    // best line shown is still that of the iteration before).
    void AtMidIteration(int depth, std::function<void()> action)
    {
        // A timer with no interval fires whenever events are processed, which during a think means
        // at a poll of the search. The window owns it, so one that never found its moment goes
        // away with the window.
        auto *timer = new QTimer(w);
        timer->setInterval(0);
        // The label still names the last finished iteration while the next one runs. For depth 14
        // the text to wait for starts with "Niveau 13 /".
        const QString previous = QStringLiteral("Niveau %1 /").arg(depth - 1);
        connect(timer, &QTimer::timeout, timer, [this, timer, action, depth, previous] {
            // All three conditions are needed: `iterDepth` may keep its value after a think, and
            // the label may not have caught up when an iteration begins or ends. The depth asked
            // for must be within the think's cap, or the action waits for a later think.
            if (w->Thinking() && w->engine.iterDepth == depth && w->LblVariante->text().startsWith(previous)) {
                // Stopped before the action, because the action may process events itself, as a
                // simulated key does, and the timer would then start it a second time.
                timer->stop();
                action();
            }
        });
        timer->start();
    }
    // Runs `action` once, at the first pause of the next think.
    void AtFirstPause(std::function<void()> action)
    {
        auto *timer = new QTimer(w);
        timer->setInterval(0);
        connect(timer, &QTimer::timeout, timer, [this, timer, action] {
            // No depth is asked for here, so this fires at the earliest moment when events are
            // processed during the think, before an iteration such as the 13th can have been
            // shown.
            if (w->Thinking()) {
                timer->stop();
                action();
            }
        });
        timer->start();
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        // The click goes straight to the client widget and returns once it has been handled. A
        // machine turn queued by it is still waiting then, which lets the tests look at the board
        // between the two moves.
        QTest::mouseClick(w->client, button, {}, QPoint(x, y));
    }

    // Owned by the test: made in init(), deleted in cleanup() and null outside a row.
    TFmMain *w = nullptr;
};

// Runs once, before the first init(), so the application is set up when the first window is built.
void FmMainTest::initTestCase() { InitApplication(); }

void FmMainTest::init()
{
    w = new TFmMain;
    QVERIFY(w->TableCreated());
    // Set before any game starts, so that a think ends by depth and not by the clock. Tests that
    // want a longer search, or one run by the clock, change it themselves.
    w->engine.depthCap = 3;
    w->show();
    // The tests read painted pixels, and before the window is exposed there may be nothing painted
    // to read.
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void FmMainTest::cleanup()
{
    // Deleting the window also ends the timers it owns, so an action that was never run cannot
    // reach into the next row.
    delete w;
    w = nullptr;
    // The busy cursor belongs to the application and outlives the window. One left over from a
    // think would stay for the following rows, so each row has to give it back.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void FmMainTest::startUp()
{
    QCOMPARE(w->windowTitle(), QStringLiteral("New Tavello / Jeu de Tavello"));
    QCOMPARE(w->client->size(), QSize(489, 403));
    QCOMPARE(w->client->geometry().top(), w->menuBar()->height());
    // Equal minimum and maximum sizes mean that the person cannot resize the window, which the
    // fixed pixel positions in these tests depend on.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!w->windowIcon().isNull());

    QCOMPARE(w->LblRouge->text(), QStringLiteral("Joueur"));
    QCOMPARE(w->LblJaune->text(), QStringLiteral("Machine"));
    QCOMPARE(w->LblVariante->text(), QString());
    for (QLabel *stat : {w->Lbl_hash, w->Label1, w->Label4, w->Label5}) {
        QCOMPARE(stat->text(), QString());
    }
    QCOMPARE(w->personPlaysRed, 1);
    QCOMPARE(w->engine.timeLimit, 2);
    QCOMPARE(w->checkedLevelItem, w->N2sec1);
    // Exactly one level may carry the check mark. Comparing every item with the expected one
    // catches a second checked item as well as a missing one.
    for (QAction *item : w->Niveau1->actions()) {
        QCOMPARE(item->isChecked(), item == w->N2sec1);
    }
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);

    // The board takes a press at once.
    Press(45, 315);
    QCOMPARE(w->engine.cells[1], RED);
    QCOMPARE(PaintedAt(Painted(), 45, 315), RED_STONE);
}

void FmMainTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");  // caption or tooltip

    // Geometries are relative to the parent named in the row, not to the window. The last column
    // is a caption for labels and the title, and a tooltip for the other widgets; an empty one is
    // not compared for a widget that is neither.
    QTest::newRow("Panel1") << "Panel1"
                            << "client" << QRect(0, 0, 489, 32) << true << "Passer son tour";
    QTest::newRow("Panel2") << "Panel2"
                            << "client" << QRect(0, 385, 489, 18) << true
                            << " Tavello version 1.0 - l'équipe Tavello, 2026";
    QTest::newRow("SpeedButton1") << "SpeedButton1"
                                  << "Panel1" << QRect(7, 3, 25, 25) << true << "Nouvelle partie";
    QTest::newRow("LabelRelief1") << "LabelRelief1"
                                  << "Panel1" << QRect(39, 4, 132, 22) << true << "Tavello";
    QTest::newRow("SpeedButton9") << "SpeedButton9"
                                  << "Panel1" << QRect(86, 3, 22, 26) << false << "Début de partie";
    QTest::newRow("SpeedButton3") << "SpeedButton3"
                                  << "Panel1" << QRect(109, 3, 22, 26) << false << "Reculer";
    QTest::newRow("SpeedButton4") << "SpeedButton4"
                                  << "Panel1" << QRect(132, 3, 22, 26) << false << "Avancer";
    QTest::newRow("SpeedButton10") << "SpeedButton10"
                                   << "Panel1" << QRect(154, 3, 22, 26) << false << "Fin de partie";
    QTest::newRow("Label3") << "Label3"
                            << "Panel1" << QRect(352, 2, 129, 27) << true
                            << "À ma famille, pour les parties du dimanche soir.";
    QTest::newRow("Label6") << "Label6"
                            << "Panel2" << QRect(218, 2, 266, 13) << true << "";
    QTest::newRow("LblCoup") << "LblCoup"
                             << "client" << QRect(441, 144, 5, 13) << true << "";
    // This label reaches x = 104 + 424 = 528, beyond the 489 pixels of the client area, so its
    // right part is cut off by its parent.
    QTest::newRow("LblVariante") << "LblVariante"
                                 << "client" << QRect(104, 368, 424, 13) << true << "";
    QTest::newRow("Shape1") << "Shape1"
                            << "client" << QRect(388, 306, 17, 17) << true << "";
    QTest::newRow("Shape2") << "Shape2"
                            << "client" << QRect(384, 325, 25, 17) << true << "";
    QTest::newRow("LblRouge") << "LblRouge"
                              << "client" << QRect(411, 309, 60, 13) << true << "Joueur";
    QTest::newRow("LblJaune") << "LblJaune"
                              << "client" << QRect(411, 327, 60, 13) << true << "Machine";
}

void FmMainTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(QString, text);

    // The lookup goes by object name, so these names are part of what the window must keep, as are
    // the parents compared below.
    auto *widget = w->findChild<QWidget *>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    QCOMPARE(widget->geometry(), geometry);
    // isVisible() is true only when all the parents are shown too, so this relies on init() having
    // shown the window.
    QCOMPARE(widget->isVisible(), visible);
    // The order of the casts decides what the text means: a QLabel is asked for its caption, the
    // embossed title for its own text, and only what remains for its tooltip.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
    } else if (auto *relief = qobject_cast<TLabelRelief *>(widget)) {
        QCOMPARE(relief->get_texte(), text);
    } else if (!text.isEmpty()) {
        QCOMPARE(widget->toolTip(), text);
    }
    if (auto *button = qobject_cast<QToolButton *>(widget)) {
        QVERIFY(!button->icon().isNull());
        if (!visible) {
            // Hidden buttons have no command: a click starts no game.
            button->click();
            // click() works on a hidden button as long as it is enabled. Had the button started a
            // game as SpeedButton1 does, the person would now have yellow and the machine a red
            // opening stone, and both checks would fail.
            QCOMPARE(w->personPlaysRed, 1);
            QCOMPARE(Stones(w->engine, RED), 0);
        }
    }
}

void FmMainTest::menus()
{
    const QList<QAction *> top = w->MainMenu1->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top[0]->text(), QStringLiteral("&Fichier"));
    // Comparing the pointers, not only the texts, makes sure that each entry opens the very menu
    // that the other tests reach through the window's members.
    QCOMPARE(top[0]->menu(), w->Fichier1);
    QCOMPARE(top[1]->text(), QStringLiteral("Niveau"));
    QCOMPARE(top[1]->menu(), w->Niveau1);

    const QList<QAction *> fichier = w->Fichier1->actions();
    QCOMPARE(fichier.size(), 2);
    QCOMPARE(fichier[0]->menu(), w->Nouvellepartie1);
    QCOMPARE(fichier[0]->text(), QStringLiteral("Nouvelle partie"));
    QCOMPARE(fichier[1], w->Quitter1);
    QCOMPARE(w->Quitter1->text(), QStringLiteral("&Quitter"));
    const QList<QAction *> sides = w->Nouvellepartie1->actions();
    QCOMPARE(sides.size(), 2);
    QCOMPARE(sides[0], w->aveclesNoirs1);
    QCOMPARE(sides[0]->text(), QStringLiteral("Joueur / Machine"));
    QCOMPARE(sides[1], w->aveclesBlancs1);
    QCOMPARE(sides[1]->text(), QStringLiteral("Machine / Joueur"));

    // The desktop's keys are the window's: no action carries a shortcut, which Qt would print
    // beside its text.
    QStringList withShortcut;
    for (QAction *action : w->findChildren<QAction *>()) {
        // Qt prints whatever follows a tab in an action's text in the shortcut column, so a key
        // written into the text counts as much as one set through setShortcut().
        if (!action->shortcut().isEmpty() || action->text().contains(QLatin1Char('\t'))) {
            withShortcut << action->text();
        }
    }
    QCOMPARE(withShortcut, QStringList{});
    QCOMPARE(w->N1min1->text(), QStringLiteral("1 min (fou)"));

    // The menus must also be found by name, which is a separate matter from the pointers above: a
    // menu without an object name would pass those and fail here.
    QCOMPARE(w->findChild<QMenu *>(QStringLiteral("Fichier1")), w->Fichier1);
    QCOMPARE(w->findChild<QMenu *>(QStringLiteral("Niveau1")), w->Niveau1);
    QCOMPARE(w->findChild<QMenuBar *>(QStringLiteral("MainMenu1")), w->MainMenu1);
}

void FmMainTest::toolbarTooltips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("the new-game button") << "SpeedButton1"
                                         << "Nouvelle partie";
    // Controls of the toolbar without a tooltip of their own show the toolbar's.
    QTest::newRow("the embossed title") << "LabelRelief1"
                                        << "Passer son tour";
    QTest::newRow("the dedication, disabled") << "Label3"
                                              << "Passer son tour";
}

void FmMainTest::toolbarTooltips()
{
    QFETCH(QString, name);
    QFETCH(QString, tooltip);
    auto *widget = w->Panel1->findChild<QWidget *>(name);
    QVERIFY(widget != nullptr);
    const QPoint at(widget->width() / 2, widget->height() / 2);
    // The event is built by hand, so the test does not depend on the delay before a tooltip or on
    // where the pointer is. It carries the point twice, in the widget's coordinates and in the
    // screen's.
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    // Qt offers a tooltip event that a widget does not accept to its parent. That is how the title
    // and the dedication come to show the text of Panel1.
    QApplication::sendEvent(widget, &help);
    QTRY_COMPARE(QToolTip::text(), tooltip);
    // The tooltip is shared by the whole application. Left up, its text could satisfy the next
    // row, which expects the same words from another widget.
    QToolTip::hideText();
}

void FmMainTest::embossedTitle()
{
    TLabelRelief *title = w->LabelRelief1;
    QCOMPARE(title->get_enfonce(), relief);
    QCOMPARE(title->rlcolor_haut(), QColor(255, 255, 255));
    QCOMPARE(title->rlcolor_bas(), QColor(128, 128, 128));
    QCOMPARE(title->get_fonte().color, SILVER);
    QCOMPARE(QFontInfo(title->get_fonte().font).pixelSize(), 21);
    QVERIFY(title->get_fonte().font.bold());
    QVERIFY(title->get_fonte().font.italic());

    // Drawn over the toolbar's own colour: highlight, shadow and the silver text all show.
    const QImage image = Painted();
    const QPoint origin = title->mapTo(w, QPoint(0, 0));
    // A bare spot of the toolbar: at x = 200 it is right of the title, which ends at 170, and left
    // of Label3, which begins at 352.
    const QColor toolbar = image.pixelColor(w->Panel1->mapTo(w, QPoint(200, 15)));
    int white = 0, grey = 0, silver = 0, other = 0;
    for (int y = 0; y < title->height(); ++y) {
        for (int x = 0; x < title->width(); ++x) {
            const QColor c = image.pixelColor(origin + QPoint(x, y));
            // Each comparison adds 0 or 1. Only exact colours count, so blended pixels at the
            // edges of the letters are in none of the three sums that are checked.
            white += c == QColor(255, 255, 255);
            grey += c == QColor(128, 128, 128);
            silver += c == SILVER;
            other += c != toolbar && c != QColor(255, 255, 255) && c != QColor(128, 128, 128) && c != SILVER;
        }
    }
    // The limits are low on purpose of comparison: the glyphs differ from font to font, and the
    // test asks only that all three layers are present, with more of the text than of its edges.
    QVERIFY2(white > 20 && grey > 20 && silver > 50,
             qPrintable(QStringLiteral("white %1 grey %2 silver %3").arg(white).arg(grey).arg(silver)));
    Q_UNUSED(other);
}

void FmMainTest::boardPixels_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    // The grid has lines every 50 pixels, from 20 to 369 across and from 40 to 339 down. The
    // points come in pairs on the two sides of an edge, so a shift of one pixel changes at least
    // one of them.
    QTest::newRow("background") << QPoint(100, 100) << BACKGROUND;
    QTest::newRow("background, inside the top-left corner") << QPoint(21, 41) << BACKGROUND;
    QTest::newRow("background, inside the bottom-right corner") << QPoint(368, 338) << BACKGROUND;
    QTest::newRow("left border") << QPoint(20, 200) << BLACK;
    QTest::newRow("second vertical line") << QPoint(70, 200) << BLACK;
    QTest::newRow("right border") << QPoint(369, 200) << BLACK;
    QTest::newRow("top border") << QPoint(200, 40) << BLACK;
    QTest::newRow("bottom border") << QPoint(200, 339) << BLACK;
    // One pixel outside the painted board. The colour is left invalid here because the window's
    // own colour depends on the palette and is looked up in the test.
    QTest::newRow("left of the board") << QPoint(17, 200) << QColor();
    QTest::newRow("digit 1, its silver box") << QPoint(45, 346) << SILVER;
    QTest::newRow("digit 7, its silver box") << QPoint(345, 346) << SILVER;
    // A stone fills a box of 44 pixels that begins 3 pixels inside its square. Cell 1 has its box
    // from 23 to 66 across and from 293 to 336 down, hence the outline at 23 and 336 and
    // background at 22 and 337.
    QTest::newRow("cell 1: red centre, bottom left") << QPoint(45, 315) << RED_STONE;
    QTest::newRow("cell 1: outline at its left edge") << QPoint(23, 315) << BLACK;
    QTest::newRow("cell 1: left of its box") << QPoint(22, 315) << BACKGROUND;
    QTest::newRow("cell 1: outline at its bottom edge") << QPoint(45, 336) << BLACK;
    QTest::newRow("cell 1: below its box") << QPoint(45, 337) << BACKGROUND;
    QTest::newRow("cell 42: yellow centre, top right") << QPoint(345, 65) << YELLOW_STONE;
    QTest::newRow("cell 42: outline at its right edge") << QPoint(366, 65) << BLACK;
    QTest::newRow("cell 42: right of its box") << QPoint(367, 65) << BACKGROUND;
    // Cell 10 is column 9 % 7 = 2 in the second row from the bottom, so its centre is (145, 265).
    // The row pins down that a cell holding 3 is painted like a yellow one.
    QTest::newRow("cell 10 holds code 3: yellow") << QPoint(145, 265) << YELLOW_STONE;
    QTest::newRow("empty cell 2") << QPoint(95, 315) << BACKGROUND;
}

void FmMainTest::boardPixels()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    // The cells are written directly, without moves, so this is no position that a game could
    // reach. Painting needs only the cells; nothing is played on this board afterwards.
    w->engine.cells[1] = RED;
    w->engine.cells[42] = YELLOW;
    w->engine.cells[10] = 3;
    w->RepaintBoard();
    const QImage image = Painted();
    // An invalid colour stands for the window's own colour.
    const QColor expected = colour.isValid() ? colour : w->palette().color(QPalette::Window);
    QCOMPARE(PaintedAt(image, at.x(), at.y()), expected);
}

void FmMainTest::repaintBoardPaintsAtOnce()
{
    w->engine.cells[4] = YELLOW;
    w->RepaintBoard();
    // No event is processed between RepaintBoard() and this look at the surface, so a repaint that
    // was merely scheduled would still show the old square.
    QCOMPARE(PaintedAt(Painted(), 195, 315), YELLOW_STONE);
    w->engine.cells[4] = EMPTY;
    w->RepaintBoard();
    // The second half checks the opposite case: painting has to clear a square that has become
    // empty, not just draw stones over the old picture.
    QCOMPARE(PaintedAt(Painted(), 195, 315), BACKGROUND);

    // The time of one repaint with a full board, printed for the record.
    for (int n = 1; n <= CELLS; ++n) {
        // Alternating colours fill all 42 cells, so that each repaint has the greatest number of
        // stones to draw.
        w->engine.cells[n] = n % 2 ? RED : YELLOW;
    }
    constexpr int repeats = 2000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < repeats; ++i) {
        w->RepaintBoard();
    }
    // Nanoseconds over 2000 repeats, divided by 1000, give microseconds for one repaint: 100 ms in
    // total would print as 50.0. The figure is not checked, as it depends on the computer.
    qInfo("RepaintBoard, full board, platform %s: %.1f microseconds", qPrintable(QGuiApplication::platformName()),
          double(clock.nsecsElapsed()) / repeats / 1000);
}

void FmMainTest::pressDropsStoneAndMachineAnswers()
{
    BoxCloser boxes;
    Press(195, 200);
    // The person's stone is painted before the press returns, while the machine's turn waits.
    QCOMPARE(w->engine.cells[4], RED);
    // Has to come before anything that runs the event loop, because the queued turn would then be
    // taken and the flag cleared.
    QVERIFY(w->MachineTurnPending());
    QCOMPARE(PaintedAt(Painted(), 195, 315), RED_STONE);
    QCOMPARE(Stones(w->engine, YELLOW), 0);

    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    QCOMPARE(w->engine.humanToMove, 1);
    QVERIFY(!w->MachineTurnPending());
    int machineCell = 0;
    for (int n = 1; n <= CELLS; ++n) {
        if (w->engine.cells[n] == YELLOW) {
            machineCell = n;
        }
    }
    // The machine's cell is turned back into a place on the screen. Cell 4 + 7 = 11, on top of the
    // person's stone, gives column 3 and screen row 6 - 1 - 1 = 4, so the pixel looked at is (195,
    // 265).
    const int column = (machineCell - 1) % COLUMNS;
    const int screenRow = ROWS - 1 - (machineCell - 1) / COLUMNS;
    QCOMPARE(PaintedAt(Painted(), 45 + 50 * column, 65 + 50 * screenRow), YELLOW_STONE);
    // The cap of 3 from init() is what makes the last line shown begin with "Niveau 3": it names
    // the deepest iteration finished.
    QVERIFY(w->LblVariante->text().startsWith(QStringLiteral("Niveau 3 / (")));
    QVERIFY(w->Label1->text().startsWith(QStringLiteral("noeuds: ")));
    QVERIFY(w->Label1->width() > 3);  // auto-sized to its text
    QVERIFY(boxes.texts.isEmpty());
}

void FmMainTest::clickEdges_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("column");  // -1: nothing happens
    // Both buttons go through the same points, so a right click has to play exactly where a left
    // click does.
    const QList<QPair<int, const char *>> buttons{{int(Qt::LeftButton), "left"}, {int(Qt::RightButton), "right"}};
    for (const auto &[button, name] : buttons) {
        // Copies: a lambda cannot capture structured bindings before C++20.
        auto row = [&, button = button, name = name](int x, int y, int column) {
            QTest::addRow("%s x=%d y=%d", name, x, y) << x << y << button << column;
        };
        row(20, 190, 0);
        row(69, 190, 0);
        // The first pixel of the second column. The line drawn at x = 70 belongs to the column on
        // its right, just as the one at 20 belongs to the first.
        row(70, 190, 1);
        row(369, 190, 6);
        row(370, 190, -1);
        row(19, 190, -1);
        row(100, 39, -1);
        row(100, 40, 1);
        // The lower limit is included: 340 still plays, although the bottom line of the grid is
        // painted at 339.
        row(100, 340, 1);
        row(100, 341, -1);
    }
}

void FmMainTest::clickEdges()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    QFETCH(int, column);
    Press(x, y, Qt::MouseButton(button));
    for (int c = 0; c < COLUMNS; ++c) {
        QCOMPARE(w->engine.cells[c + 1], c == column ? RED : EMPTY);
    }
    QCOMPARE(w->engine.moveNumber, column < 0 ? 0 : 1);
    // A press outside the board must not queue a machine turn either, or the machine would move
    // without the person having played.
    QCOMPARE(w->MachineTurnPending(), column >= 0);
}

void FmMainTest::fullColumnRefused()
{
    // Both colours alternate in the first column, so six stones fill it without four in a row, and
    // it is red's, the person's, turn again.
    SetBoard(w->engine, "111111");
    w->RepaintBoard();
    TEngine before = {};
    std::memcpy(before.cells, w->engine.cells, sizeof before.cells);
    const std::int16_t moveNumber = w->engine.moveNumber;
    // Taken after the repaint, so that it shows the six stones. It is compared with the window
    // once the box has closed, which also catches a box that leaves marks behind.
    const QImage paintedBefore = Painted();

    BoxCloser boxes;
    Press(45, 100);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Coup impossible")});
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Jeu de Tavello")});
    QVERIFY(std::memcmp(before.cells, w->engine.cells, sizeof before.cells) == 0);
    QCOMPARE(w->engine.moveNumber, moveNumber);
    // Column 0 began at cell 1 and rises by 7 with each stone, so after six it stands at 43. The
    // refused press must not move it on to 50.
    QCOMPARE(w->engine.colTop[0], std::int16_t(43));
    QCOMPARE(w->engine.humanToMove, 1);
    QVERIFY(!w->MachineTurnPending());
    QCOMPARE(Painted(), paintedBefore);

    // After the box the person plays on.
    Press(95, 100);
    QCOMPARE(w->engine.cells[2], RED);
}

void FmMainTest::winBoxes_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<int>("press");  // column of the person's stone
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("winner");
    // The digits name columns from 1, whereas `press` counts from 0. In the third row, 121232,
    // yellow holds three in the second column; the person plays far away at press 5 and the
    // machine completes the four.
    QTest::newRow("the person, red, wins") << "121212" << true << 0 << "Rouge gagne" << int(RED);
    QTest::newRow("the person, yellow, wins") << "3212121" << false << 1 << "Jaune gagne" << int(YELLOW);
    QTest::newRow("the machine, yellow, wins") << "121232" << true << 5 << "Jaune gagne" << int(YELLOW);
    QTest::newRow("the machine, red, wins") << "12121" << false << 5 << "Rouge gagne" << int(RED);
}

void FmMainTest::winBoxes()
{
    QFETCH(QString, moves);
    QFETCH(bool, personRed);
    QFETCH(int, press);
    QFETCH(QString, box);
    QFETCH(int, winner);
    if (!personRed) {
        // Gives the machine red. SetBoard() then replaces the opening stone by the row's moves:
        // 3212121 has seven of them, so the eighth stone is yellow, the person's.
        w->aveclesBlancs1Click();
    }
    SetBoard(w->engine, qPrintable(moves));
    w->RepaintBoard();

    BoxCloser boxes;
    Press(ColumnCentre(press).x(), ColumnCentre(press).y());
    QTRY_COMPARE(boxes.texts, QStringList{box});
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Jeu de Tavello")});
    // The text is recorded while the box may still be open. The presses below would not reach the
    // window behind a modal box, so the test first waits for it to go.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // After a win the turn stays away from the person, whoever won. This is what makes the later
    // press have no effect.
    QCOMPARE(w->engine.humanToMove, 0);
    QVERIFY(!w->MachineTurnPending());
    QCOMPARE(Stones(w->engine, std::uint8_t(winner)) >= 4, true);

    // The game is over: presses are ignored and nothing else is announced.
    const int stones = Stones(w->engine, RED) + Stones(w->engine, YELLOW);
    // The last column is free in every row, so only the end of the game can be the reason that no
    // stone falls.
    Press(ColumnCentre(6).x(), ColumnCentre(6).y());
    QCoreApplication::processEvents();
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), stones);
    QCOMPARE(boxes.texts.size(), 1);
}

void FmMainTest::machineJoueur()
{
    w->aveclesBlancs1->trigger();
    // No wait is needed: trigger() returns only after the machine has thought and played. This
    // differs from an answer to a press, which comes through the event queue.
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(Stones(w->engine, YELLOW), 0);
    QCOMPARE(w->LblRouge->text(), QStringLiteral("Machine"));
    QCOMPARE(w->LblJaune->text(), QStringLiteral("Joueur"));
    QCOMPARE(w->personPlaysRed, 0);
    QCOMPARE(w->engine.humanToMove, 1);
    QVERIFY(!w->Thinking());
    // The opening think ran inside the command, without the busy cursor, and is painted.
    int redCell = 0;
    // An opening stone can only be in the bottom row, so the first COLUMNS cells are enough, and
    // its height on the screen is always 315.
    for (int n = 1; n <= COLUMNS; ++n) {
        if (w->engine.cells[n] == RED) {
            redCell = n;
        }
    }
    QVERIFY(redCell != 0);
    QCOMPARE(PaintedAt(Painted(), 45 + 50 * (redCell - 1), 315), RED_STONE);

    // The board is open to the person, who has yellow.
    const int column = redCell == 1 ? 1 : 0;
    Press(ColumnCentre(column).x(), ColumnCentre(column).y());
    QCOMPARE(w->engine.cells[column + 1], YELLOW);
    QTRY_COMPARE(Stones(w->engine, RED), 2);
}

void FmMainTest::newGameBoardShownDuringOpeningThink_data()
{
    QTest::addColumn<QString>("command");
    QTest::addRow("Machine / Joueur") << "Machine / Joueur";
    QTest::addRow("the toolbar's button") << "button";
    QTest::addRow("Ctrl+N, the person keeping yellow") << "Ctrl+N";
}

// The last game's stones leave the screen as the machine's opening think starts, not when it ends.
void FmMainTest::newGameBoardShownDuringOpeningThink()
{
    QFETCH(QString, command);
    const QRect board(w->client->mapTo(w, BOARD_AREA.topLeft()), BOARD_AREA.size());
    // Taken before the first move, as the picture that the later one has to equal. Only the board
    // is cut out, since labels and buttons change during a think.
    const QImage emptyBoard = Painted().copy(board);
    // Ctrl+N keeps the sides, so the person must have yellow already for the new game to begin
    // with a think by the machine. The other two commands give the machine red by themselves.
    if (command == QStringLiteral("Ctrl+N")) {
        w->aveclesBlancs1->trigger();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // A game with stones of both colours.
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    // When the person has yellow, the yellow stone is there as soon as the press returns. It is
    // then the two conditions on the machine that wait for the answer.
    QTRY_VERIFY(!w->MachineTurnPending() && !w->Thinking() && Stones(w->engine, YELLOW) >= 1);
    QVERIFY(Painted().copy(board) != emptyBoard);

    // Raised only now, after the first game's thinks, which would otherwise take as long as the
    // one under test.
    w->engine.depthCap = LONG_THINK_DEPTH;
    QImage shown;
    int stonesShown = -1;
    // Well into the think, after its first pauses: what the screen has is what was painted then.
    AtMidIteration(LONG_THINK_DEPTH, [&] {
        shown = Painted().copy(board);
        stonesShown = Stones(w->engine, RED) + Stones(w->engine, YELLOW);
        // Closing ends the long think, so the test need not wait for all of it. The picture and
        // the count are taken first, because the window is hidden afterwards.
        w->close();
    });
    if (command == QStringLiteral("button")) {
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    } else if (command == QStringLiteral("Ctrl+N")) {
        QTest::keyClick(w->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    } else {
        w->aveclesBlancs1->trigger();
    }
    // The command may come back before or after the think is over, depending on how it was given,
    // so the test waits for both the picture and the end of the search.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isNull() && !w->Thinking(), 60000);
    QCOMPARE(stonesShown, 0);
    QCOMPARE(shown.convertToFormat(emptyBoard.format()), emptyBoard);
    QCOMPARE(w->personPlaysRed, 0);
    QVERIFY(!w->isVisible());
    // The interrupted think must not leave its opening stone on the new board.
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);
}

void FmMainTest::wholeGame_data()
{
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<QString>("box");
    QTest::newRow("the person has red") << true << "Jaune gagne";
    QTest::newRow("the person has yellow") << false << "Rouge gagne";
}

// The person always plays the leftmost open column; the machine, even at depth 2, wins.
void FmMainTest::wholeGame()
{
    QFETCH(bool, personRed);
    QFETCH(QString, box);
    // Shallower than the usual cap, as a whole game needs many thinks.
    w->engine.depthCap = 2;
    if (!personRed) {
        w->aveclesBlancs1->trigger();
    }
    const std::uint8_t machine = personRed ? YELLOW : RED;
    BoxCloser boxes;
    // With 42 cells the person has 21 moves at the most, whether playing first or second. The wait
    // at the end fails if no box has come by then.
    for (int turn = 0; turn < 21 && boxes.texts.isEmpty(); ++turn) {
        int column = 0;
        // A column is full when its next free cell lies above 42. The loop needs no check against
        // COLUMNS: it runs only on the person's turn, when at most 41 stones are down.
        while (w->engine.colTop[column] > CELLS) {
            ++column;
        }
        const int machineStones = Stones(w->engine, machine);
        Press(ColumnCentre(column).x(), ColumnCentre(column).y());
        // The count is taken before the press, so this waits for precisely one new stone. If the
        // person's or the machine's move ends the game, the box ends the wait.
        QTRY_VERIFY(!boxes.texts.isEmpty() || Stones(w->engine, machine) == machineStones + 1);
        QTRY_VERIFY(!boxes.texts.isEmpty() || (w->engine.humanToMove == 1 && !w->MachineTurnPending()));
    }
    QTRY_COMPARE(boxes.texts, QStringList{box});
    QCOMPARE(w->engine.humanToMove, 0);
    // What the box says is what the screen shows: every stone of the board is painted.
    const QImage image = Painted();
    for (int n = 1; n <= CELLS; ++n) {
        const QPoint centre(45 + 50 * ((n - 1) % COLUMNS), 65 + 50 * (ROWS - 1 - (n - 1) / COLUMNS));
        const QColor expected = w->engine.cells[n] == RED      ? RED_STONE
                                : w->engine.cells[n] == YELLOW ? YELLOW_STONE
                                                               : BACKGROUND;
        QCOMPARE(PaintedAt(image, centre.x(), centre.y()), expected);
    }
}

void FmMainTest::speedButtonAlternatesSides()
{
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    // The turn comes back when the think is over. Clicking the button earlier would do nothing, as
    // it is disabled while the machine thinks.
    QTRY_COMPARE(w->engine.humanToMove, 1);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);

    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QCOMPARE(w->personPlaysRed, 0);
    QCOMPARE(w->LblRouge->text(), QStringLiteral("Machine"));
    QCOMPARE(w->LblJaune->text(), QStringLiteral("Joueur"));
    // The opening move is made inside the click, so the red stone is there already, and the two
    // stones of the game before are gone.
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(Stones(w->engine, YELLOW), 0);

    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QCOMPARE(w->personPlaysRed, 1);
    QCOMPARE(w->LblRouge->text(), QStringLiteral("Joueur"));
    QCOMPARE(w->LblJaune->text(), QStringLiteral("Machine"));
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);
    // The person's first stone was on this spot. The board must be cleared on the screen too, not
    // just in the engine.
    QCOMPARE(PaintedAt(Painted(), 45 + 50 * 3, 315), BACKGROUND);

    // A third click shows that the sides keep alternating, and do not stay with red once the
    // person has had it back.
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QCOMPARE(w->personPlaysRed, 0);
}

void FmMainTest::levels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("seconds");
    QTest::newRow("N1sec1") << "N1sec1"
                            << "1 sec (trop facile)" << 1;
    QTest::newRow("N2sec1, already checked") << "N2sec1"
                                             << "2 sec (facile)" << 2;
    QTest::newRow("N5sec1") << "N5sec1"
                            << "5 sec (moyen)" << 5;
    QTest::newRow("N10sec1") << "N10sec1"
                             << "10 sec (pas mal)" << 10;
    QTest::newRow("N20sec1") << "N20sec1"
                             << "20 sec (serieux)" << 20;
    QTest::newRow("N30sec1") << "N30sec1"
                             << "30 sec (bon)" << 30;
    QTest::newRow("N1min1") << "N1min1"
                            << "1 min (fou)" << 60;
}

void FmMainTest::levels()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, seconds);
    auto *item = w->findChild<QAction *>(name);
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), caption);
    // The limit is stored in the action's data, in seconds. The caption "1 min (fou)" goes with
    // 60, so the number cannot be read from the text.
    QCOMPARE(item->data().toInt(), seconds);
    QVERIFY(w->Niveau1->actions().contains(item));

    for (int times = 0; times < 2; ++times) {  // choosing the checked item again keeps it checked
        // Triggering a checkable action normally toggles it, so the second pass would leave no
        // level checked if the window did not prevent it.
        item->trigger();
        QCOMPARE(w->engine.timeLimit, seconds);
        QCOMPARE(w->checkedLevelItem, item);
        for (QAction *other : w->Niveau1->actions()) {
            QCOMPARE(other->isChecked(), other == item);
        }
    }
    // A level starts no game.
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainTest::commandsDisabledDuringRealThink()
{
    // With no cap on the depth the think runs by the clock, here for the one second of the level
    // chosen next.
    w->engine.depthCap = 0;
    w->N1sec1->trigger();
    // What the commands and the cursor looked like at one poll. The values are given by position
    // below, so the order of these members matters.
    struct Sample {
        bool noirs, blancs, button, level, waitCursor;
    };
    QList<Sample> samples;
    QTimer sampler;
    sampler.setInterval(0);
    // Takes a sample each time the search lets events through. Nothing may be asserted in here, as
    // a failed check would leave only the lambda, so the samples are judged after the think.
    connect(&sampler, &QTimer::timeout, this, [&] {
        if (w->Thinking()) {
            samples.append({w->aveclesNoirs1->isEnabled(), w->aveclesBlancs1->isEnabled(), w->SpeedButton1->isEnabled(),
                            w->N5sec1->isEnabled(),
                            QApplication::overrideCursor() != nullptr &&
                                QApplication::overrideCursor()->shape() == Qt::WaitCursor});
            // Neither a side choice nor the button starts a game under the search.
            w->aveclesNoirs1->trigger();
            // The sample is already stored, so these attempts cannot affect it. A disabled action
            // ignores trigger(); if one did start a game, the stones and sides checked at the end
            // would differ.
            w->aveclesBlancs1->trigger();
            QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        }
    });
    sampler.start();

    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    QTRY_VERIFY_WITH_TIMEOUT(Stones(w->engine, YELLOW) == 1, 20000);
    sampler.stop();

    // Without this the loop below would pass on an empty list, should the search never have let an
    // event through.
    QVERIFY(!samples.isEmpty());
    for (const Sample &s : samples) {
        QVERIFY(!s.noirs && !s.blancs && !s.button);
        // The levels stay available on purpose of play: a choice made during a think applies to
        // that think, as levelChosenDuringThinkEndsIt shows.
        QVERIFY(s.level);
        QVERIFY(s.waitCursor);
    }
    QCOMPARE(w->engine.cells[4], RED);
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(w->personPlaysRed, 1);
    // The commands must come back by themselves when the think ends, or no new game could be
    // started.
    QVERIFY(w->aveclesNoirs1->isEnabled() && w->aveclesBlancs1->isEnabled() && w->SpeedButton1->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(w->Label5->text().startsWith(QStringLiteral("Vitesse: ")));
    qInfo("a 1-second think: %s, %s", qPrintable(w->LblVariante->text().section(' ', 0, 1)),
          qPrintable(w->Label1->text()));
}

void FmMainTest::levelChosenDuringThinkEndsIt()
{
    w->engine.depthCap = 0;
    // Sixty seconds is three times what the wait below allows, so the test can pass only if the
    // search takes up the new limit while it is running.
    w->N1min1->trigger();
    // At the think's first pause, the person chooses the shortest level.
    AtFirstPause([this] { w->N1sec1->trigger(); });
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    // Well before the minute is up.
    QTRY_VERIFY_WITH_TIMEOUT(Stones(w->engine, YELLOW) == 1, 20000);
    QCOMPARE(w->engine.timeLimit, 1);
    QCOMPARE(w->checkedLevelItem, w->N1sec1);
}

void FmMainTest::doubleClickDropsOneStone()
{
    // The event goes to the native window, unlike those of Press(), so the point has to be given
    // in window coordinates, below the menu bar.
    const QPoint at = w->client->mapTo(w, ColumnCentre(2));
    // Offscreen, the double click arrives before the machine's turn is taken from the queue.
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(Stones(w->engine, RED), 1);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    QCoreApplication::processEvents();
    // Checked again after the machine's answer: the second half of the double click must be
    // dropped, not kept and played once the turn is back.
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainTest::staleMachineTurnDropped()
{
    // A machine's turn that nothing asked for, or left over from the last game, never plays.
    QCoreApplication::postEvent(w, new QEvent(QEvent::Type(UM_MACHINE_TURN)));
    QCoreApplication::processEvents();
    QCOMPARE(Stones(w->engine, YELLOW), 0);
    QCOMPARE(w->engine.humanToMove, 1);

    Press(ColumnCentre(0).x(), ColumnCentre(0).y());
    QVERIFY(w->MachineTurnPending());
    w->aveclesNoirs1->trigger();  // before the posted turn is taken
    // Starting a new game cancels the announced turn. Events are processed afterwards to show that
    // the one posted for the old game has no effect on the new board.
    QVERIFY(!w->MachineTurnPending());
    QCoreApplication::processEvents();
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainTest::notificationConsumedWhateverTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("box");
    QTest::newRow("3025 to a plain object") << "object" << UM_RED_WINS << "Rouge gagne";
    QTest::newRow("3026 to a plain object") << "object" << UM_YELLOW_WINS << "Jaune gagne";
    QTest::newRow("3025 to the application") << "application" << UM_RED_WINS << "Rouge gagne";
    QTest::newRow("3026 to a label") << "label" << UM_YELLOW_WINS << "Jaune gagne";
    QTest::newRow("3024 to a plain object") << "object" << UM_MACHINE_TURN << "";
}

void FmMainTest::notificationConsumedWhateverTarget()
{
    QFETCH(QString, target);
    QFETCH(int, code);
    QFETCH(QString, box);
    Receiver receiver;
    // A receiver that is neither the window nor one of its children, a child of the window and the
    // application itself: the handling may not depend on where the event was addressed.
    QObject *to = target == "object"  ? static_cast<QObject *>(&receiver)
                  : target == "label" ? static_cast<QObject *>(w->LblCoup)
                                      : static_cast<QObject *>(qApp);
    BoxCloser boxes;
    QCoreApplication::postEvent(to, new QEvent(QEvent::Type(code)));
    // With an empty `box` this succeeds at once, without running the event loop. It is the
    // processEvents() after it that then delivers the event.
    QTRY_COMPARE(boxes.texts, box.isEmpty() ? QStringList{} : QStringList{box});
    QCoreApplication::processEvents();
    // The receiver would have listed the code had the event reached its event(), so it must have
    // been taken before delivery.
    QVERIFY(!receiver.seen.contains(code));
    QCOMPARE(Stones(w->engine, YELLOW), 0);
}

void FmMainTest::midIterationEventsHandled()
{
    // The window is still waiting for its turn at this point, so the new cap applies to the think
    // that the press below brings about.
    w->engine.depthCap = LONG_THINK_DEPTH;
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    // Taken after the press and before the think: the person's stone is on it and the machine's is
    // not. Both pictures made during the think are compared with it.
    const QImage boardBefore = w->client->grab(BOARD_AREA).toImage();
    // One more than CELLS, since cells are numbered from 1 and index 0 is copied along unused by
    // the numbering.
    std::uint8_t cellsBefore[CELLS + 1];
    std::memcpy(cellsBefore, w->engine.cells, sizeof cellsBefore);

    // Filled in by the inner timer and checked only after the think. The lambdas hold a reference
    // to it, so the test has to stay in this function until the search is over.
    struct Seen {
        bool fired = false;
        QString variation;
        int iteration = 0;
        bool thinking = false;
        bool boardUntouched = false;  // cells held the board of before the think, no trial stone
        QImage rendered;              // the board painted anew
        QImage backingStore;          // the board as the last repaint left it on the screen
        bool menuOpen = false;
        int timeLimit = 0;
    } seen;
    AtMidIteration(LONG_THINK_DEPTH, [&] {
        // A timer started in the middle of the iteration fires in the middle of it too.
        QTimer::singleShot(TIMER_MS, w, [&] {
            seen.fired = true;
            seen.variation = w->LblVariante->text();
            seen.iteration = w->engine.iterDepth;
            seen.thinking = w->Thinking();
            seen.boardUntouched = std::memcmp(cellsBefore, w->engine.cells, sizeof cellsBefore) == 0;
            seen.rendered = w->client->grab(BOARD_AREA).toImage();
            // Painting at once during the search puts the current board on the surface. If the
            // search tried its stones on these cells, they would appear in the picture taken next.
            w->client->repaint();
            seen.backingStore = Painted().copy(QRect(w->client->mapTo(w, BOARD_AREA.topLeft()), BOARD_AREA.size()));
            // The level menu opens and its item applies, still inside the iteration.
            QTest::mouseClick(w->MainMenu1, Qt::LeftButton, {},
                              w->MainMenu1->actionGeometry(w->Niveau1->menuAction()).center());
            seen.menuOpen = w->Niveau1->isVisible();
            QTest::mouseClick(w->Niveau1, Qt::LeftButton, {}, w->Niveau1->actionGeometry(w->N5sec1).center());
            seen.timeLimit = w->engine.timeLimit;
        });
    });
    QTRY_VERIFY_WITH_TIMEOUT(!w->Thinking() && Stones(w->engine, YELLOW) == 1, 60000);

    QVERIFY(seen.fired);
    QVERIFY2(seen.variation.startsWith(QStringLiteral("Niveau 13 /")), qPrintable(seen.variation));
    QCOMPARE(seen.iteration, LONG_THINK_DEPTH);
    QVERIFY(seen.thinking);
    QVERIFY(seen.boardUntouched);
    QCOMPARE(seen.rendered, boardBefore);
    // The one picture was rendered by grab() and the other read from the window. Images in
    // different formats are never equal, hence the conversion.
    QCOMPARE(seen.backingStore.convertToFormat(boardBefore.format()), boardBefore);
    QVERIFY(seen.menuOpen);
    // Read right after the click on the item, so the level applied immediately and not just when
    // the think had ended.
    QCOMPARE(seen.timeLimit, 5);
    QCOMPARE(w->checkedLevelItem, w->N5sec1);
    QVERIFY(!w->Niveau1->isVisible());
    // Polled or not, the think ran every iteration of its cap.
    QVERIFY(w->LblVariante->text().startsWith(QStringLiteral("Niveau 14 /")));
}

void FmMainTest::closeDuringThink_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("midIteration");  // otherwise at the think's first pause, between iterations
    QTest::addColumn<int>("depthCap");       // 0: the think runs by the clock, at "1 min (fou)"
    QTest::addColumn<QString>("moves");      // "opening": the machine's first think of "Machine / Joueur"
    QTest::addColumn<int>("press");

    // Every way of leaving gets the same long think and the same moment, so that the checks of the
    // test can be shared.
    QTest::newRow("close box, mid-iteration") << "close box" << true << LONG_THINK_DEPTH << "" << 3;
    QTest::newRow("Quitter, mid-iteration") << "Quitter" << true << LONG_THINK_DEPTH << "" << 3;
    QTest::newRow("Ctrl+Q, mid-iteration") << "Ctrl+Q" << true << LONG_THINK_DEPTH << "" << 3;
    // The cap of 0 leaves the clock in charge. The minute is there to be long enough for the
    // search to reach iteration 14, where the close is made.
    QTest::newRow("close box, mid-iteration, at 1 min") << "close box" << true << 0 << "" << 3;
    // The press of -1 is not used: the command itself starts this think, on an empty board.
    QTest::newRow("close box, mid-iteration, Machine / Joueur")
        << "close box" << true << LONG_THINK_DEPTH << "opening" << -1;
    // At the first pause the search has not got as far as the 13th iteration, so the label must
    // not show it when the close comes.
    QTest::newRow("close box, first pause, at 1 min") << "close box" << false << 0 << "" << 3;
    // The stone that the think would play wins: neither it nor its box may appear.
    QTest::newRow("close box, first pause, the machine's stone would win")
        << "close box" << false << 0 << "121232" << 5;
    // What a logout delivers. Last (see the slot's declaration).
    QTest::newRow("quit event, mid-iteration") << "quit event" << true << LONG_THINK_DEPTH << "" << 3;
}

void FmMainTest::closeDuringThink()
{
    QFETCH(QString, how);
    QFETCH(bool, midIteration);
    QFETCH(int, depthCap);
    QFETCH(QString, moves);
    QFETCH(int, press);
    // The cap is set before the think is started in any of the ways below; 0 goes together with
    // the level of one minute.
    w->engine.depthCap = std::int16_t(depthCap);
    if (depthCap == 0) {
        w->N1min1->trigger();
    }
    const bool opening = moves == QStringLiteral("opening");
    // Only the row with moves sets up a position. There yellow has three in the second column, and
    // the person's stone at press 5 does not stop the fourth.
    if (!moves.isEmpty() && !opening) {
        SetBoard(w->engine, qPrintable(moves));
    }
    if (how == QStringLiteral("Ctrl+Q")) {
        // A key sent to the window's handle finds its way to the shortcut code only once the
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    BoxCloser boxes(w);
    // Taken when the window receives the close, however it was asked for.
    QString variationAtClose;
    // A value that no count of nodes can have. The wait below uses it to tell that the close has
    // not arrived yet.
    std::int64_t nodesAtClose = -1;
    CloseWatcher watcher([&] {
        variationAtClose = w->LblVariante->text();
        nodesAtClose = w->engine.nodes;
    });
    // The filter sees the close event itself, so the same code serves the direct call, the menu,
    // the key and the quit event.
    w->installEventFilter(&watcher);
    auto close = [&] {
        if (how == QStringLiteral("Quitter")) {
            w->Quitter1->trigger();
        } else if (how == QStringLiteral("Ctrl+Q")) {
            QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        } else if (how == QStringLiteral("quit event")) {
            // Addressed to the application and not to the window, which then has to be closed on
            // the way out.
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        } else {
            w->close();
        }
    };
    // The timers must be in place before the think begins: in the opening row the whole think,
    // with the close in it, happens inside trigger().
    if (midIteration) {
        AtMidIteration(LONG_THINK_DEPTH, close);
    } else {
        AtFirstPause(close);
    }

    std::uint8_t cellsBefore[CELLS + 1];
    std::int16_t colTopBefore[COLUMNS];
    if (opening) {
        // For the opening row the board has to be written down in advance, as there is no moment
        // between the command and its think. An empty board has column tops 1 to 7.
        std::memset(cellsBefore, EMPTY, sizeof cellsBefore);
        for (int c = 0; c < COLUMNS; ++c) {
            colTopBefore[c] = std::int16_t(c + 1);
        }
        w->aveclesBlancs1->trigger();  // the think runs inside the command
    } else {
        Press(ColumnCentre(press).x(), ColumnCentre(press).y());
        // The press has returned and the machine's turn is still in the queue, so this is the
        // position that the search starts from.
        std::memcpy(cellsBefore, w->engine.cells, sizeof cellsBefore);
        std::memcpy(colTopBefore, w->engine.colTop, sizeof colTopBefore);
    }
    QTRY_VERIFY_WITH_TIMEOUT(nodesAtClose >= 0 && !w->Thinking(), 60000);
    // Printed so that the distance to the limit checked below can be followed from run to run.
    qInfo("%lld nodes searched after the close", static_cast<long long>(w->engine.nodes - nodesAtClose));

    QVERIFY(!w->isVisible());
    QCOMPARE(w->engine.stopRequested, std::uint8_t(1));
    // The search unwound at once: far fewer nodes than one more poll's worth, no iteration shown after the close.
    QVERIFY(w->engine.nodes - nodesAtClose < UNWIND_NODES);
    QCOMPARE(w->LblVariante->text(), variationAtClose);
    // Confirms that the close came at the moment the row asks for, in both directions: with the
    // 13th line on the label mid-iteration, and without it at the first pause.
    QVERIFY(midIteration == variationAtClose.startsWith(QStringLiteral("Niveau 13 /")));
    // No stone, no texts, no box, and the board and column tops as the think found them.
    QVERIFY(std::memcmp(cellsBefore, w->engine.cells, sizeof cellsBefore) == 0);
    QVERIFY(std::memcmp(colTopBefore, w->engine.colTop, sizeof colTopBefore) == 0);
    // Beyond the bytes compared above, the engine's own check is asked whether its data still
    // agree with each other after the search was cut off.
    QVERIFY(w->engine.IsConsistent());
    // The think was not completed, so the turn is not handed to the person.
    QCOMPARE(w->engine.humanToMove, 0);
    QCOMPARE(w->Label1->text(), QString());
    // A win notification or a box might still be in the queue, so it gets its chance to appear
    // before the list is checked.
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts, QStringList{});
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void FmMainTest::boxesHeldBackDuringThink_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("closed");  // the window is closed later in the same think
    QTest::newRow("a win notification") << "notification" << false;
    QTest::newRow("an exception in a handler") << "exception" << false;
    QTest::newRow("a win notification, then the close") << "notification" << true;
    QTest::newRow("an exception in a handler, then the close") << "exception" << true;
}

void FmMainTest::boxesHeldBackDuringThink()
{
    QFETCH(QString, what);
    QFETCH(bool, closed);
    w->engine.depthCap = LONG_THINK_DEPTH;
    Thrower thrower;
    BoxCloser boxes(w);
    // Counts the polls after the one that posted the event. By the third, the event has had time
    // to be delivered while the search was still running.
    int polls = 0;
    bool posted = false;
    QTimer watch;
    watch.setInterval(0);
    // This timer keeps running through the think, unlike the helpers' timers, since it has two
    // things to do at different polls.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!w->Thinking() || w->engine.iterDepth != LONG_THINK_DEPTH) {
            return;
        }
        // The first poll of the deep iteration posts the event and counts nothing. The later ones
        // only count, and the third closes the window if the row says so.
        if (!posted) {
            posted = true;
            if (what == QStringLiteral("exception")) {
                QCoreApplication::postEvent(&thrower, new QEvent(THROW_EVENT));
            } else {
                QCoreApplication::postEvent(w, new QEvent(QEvent::Type(UM_RED_WINS)));
            }
        } else if (++polls == 3 && closed) {
            w->close();
        }
    });
    watch.start();
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    // Waiting for the three polls as well makes certain that the event was posted and left behind
    // during the search, and not after it.
    QTRY_VERIFY_WITH_TIMEOUT(posted && polls >= 3 && !w->Thinking(), 60000);
    watch.stop();
    QCoreApplication::processEvents();

    if (what == QStringLiteral("exception")) {
        // Shows that the exception was really thrown, and once only, also in the row where no
        // trace of it may be seen.
        QCOMPARE(thrower.thrown, 1);
    }
    if (closed) {
        // A box held back for later must be dropped when the window goes, and the machine must not
        // play its stone.
        QCOMPARE(boxes.texts, QStringList{});
        QCOMPARE(Stones(w->engine, YELLOW), 0);
        return;
    }
    const QString text =
        what == QStringLiteral("exception") ? QString::fromLatin1(THROWN_MESSAGE) : QStringLiteral("Rouge gagne");
    QTRY_COMPARE(boxes.texts, QStringList{text});
    // Shown once the think had returned, over its stone.
    QCOMPARE(boxes.duringThink, QList<bool>{false});
    // Two stones: the person's and the machine's. The box therefore came after the machine had
    // played, not between the two moves.
    QCOMPARE(boxes.stonesOnBoard, QList<int>{2});
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainTest::exceptionInHandlerShownAndGameGoesOn()
{
    Thrower thrower;
    BoxCloser boxes(w);
    QCoreApplication::postEvent(&thrower, new QEvent(THROW_EVENT));
    // The posted event is delivered by the event loop that the wait runs. The exception must be
    // caught on that path, or it would leave through Qt's own code.
    QTRY_COMPARE(boxes.texts, QStringList{QString::fromLatin1(THROWN_MESSAGE)});
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Jeu de Tavello")});
    QCOMPARE(thrower.thrown, 1);

    // Sent rather than posted: the box is shown before sendEvent returns.
    QEvent thrown(THROW_EVENT);
    QCoreApplication::sendEvent(&thrower, &thrown);
    QCOMPARE(thrower.thrown, 2);
    // No wait here, as opposed to the posted event: the box has been shown and closed within the
    // call.
    QCOMPARE(boxes.texts.size(), 2);

    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainTest::focusOnTheBoardOnly()
{
    QStringList focusable;
    for (QWidget *widget : w->findChildren<QWidget *>()) {
        // Menus are popups: the keyboard reaches them while they are open, not through focus.
        if (qobject_cast<QMenu *>(widget) == nullptr && widget->focusPolicy() != Qt::NoFocus) {
            focusable << widget->objectName() + QLatin1Char(' ') + QLatin1String(widget->metaObject()->className());
        }
    }
    // The list is compared as a whole, so a new widget that takes the focus makes this fail and
    // names itself.
    QCOMPARE(focusable, QStringList{QStringLiteral("client TClientArea")});
    QCOMPARE(w->client->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(w->focusPolicy(), Qt::NoFocus);

    // The board painted before the window had the focus, to be compared with the focused one.
    w->engine.cells[1] = RED;
    w->engine.cells[42] = YELLOW;
    w->engine.cells[10] = 3;
    w->RepaintBoard();
    const QRect area(w->client->mapTo(w, BOARD_AREA.topLeft()), BOARD_AREA.size());
    // Has to be taken before the window is made active below, since a focus frame would appear at
    // that moment.
    const QImage unfocused = Painted().copy(area);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->client);
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    // Tab and Backtab have nowhere else to go, so the focus must still be on the board after each
    // has had its turn.
    QTest::keyClick(w->windowHandle(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), w->client);
    QTest::keyClick(w->windowHandle(), Qt::Key_Left);
    // Left and then Right bring the choice back to the middle column, which the later Space relies
    // on.
    QTest::keyClick(w->windowHandle(), Qt::Key_Right);
    w->RepaintBoard();
    QCoreApplication::processEvents();
    // No focus frame: the pixel rows of boardPixels hold as they were above the column numbers,
    // where the chosen one is now marked (board_keys_test), its patch 2 pixels higher than the digits.
    const QRect aboveMark(0, 0, area.width(), TBoard::DIGITS_TOP - 2 - BOARD_AREA.top());
    QCOMPARE(Painted().copy(area).copy(aboveMark), unfocused.copy(aboveMark));
    SetBoard(w->engine, "");
    w->RepaintBoard();

    // Space plays the chosen column, the middle one at the start of a game, and starts no game.
    BoxCloser boxes;
    QTest::keyClick(w->windowHandle(), Qt::Key_Space);
    QCOMPARE(w->engine.cells[4], RED);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    QTRY_VERIFY(!w->Thinking());
    QCOMPARE(w->personPlaysRed, 1);
    QCOMPARE(w->LblRouge->text(), QStringLiteral("Joueur"));
    // Return too, in the same column, which stays chosen across moves.
    const int next = w->engine.colTop[3];
    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    QCOMPARE(w->engine.cells[next], RED);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 2);
    QTRY_VERIFY(!w->Thinking());
    QCOMPARE(Stones(w->engine, RED), 2);
    QCOMPARE(w->personPlaysRed, 1);

    // A held Return or Space does not play again: not after "Coup impossible" has closed either.
    SetBoard(w->engine, "444444");
    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("Coup impossible")});
    QTRY_COMPARE(QApplication::focusWidget(), w->client);
    for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
        // The last argument marks the press as a repeat by a held key. It is sent directly, since
        // keyClick() gives no way to set it.
        QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(w->client, &held);
    }
    // The repeats are tried again on an empty board. On the full column a repeat would show as a
    // second box, here as a stone.
    SetBoard(w->engine, "");
    for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
        QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(w->client, &held);
    }
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);

    // After a win's box as well, the board has the focus.
    SetBoard(w->engine, "121212");
    // Red has three in the first column, so the key wins the game and brings the second box of
    // this test.
    QTest::keyClick(w->windowHandle(), Qt::Key_1);
    QTRY_COMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), QStringLiteral("Rouge gagne"));
    QTRY_COMPARE(QApplication::focusWidget(), w->client);
}

void FmMainTest::boardKeysIgnoredWhileThinking()
{
    w->engine.depthCap = LONG_THINK_DEPTH;
    QVERIFY(QTest::qWaitForWindowActive(w));
    // One step left and two to the right: if the keys were obeyed, the choice would end one column
    // further on. Equal numbers of steps would cancel out and show nothing.
    const QList<int> keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Space, Qt::Key_Return};
    // Sent, so that they come before the machine's turn is taken from the queue.
    QKeyEvent four(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QString());
    QCoreApplication::sendEvent(w->client, &four);
    QVERIFY(w->MachineTurnPending());
    for (const int key : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString());
        QCoreApplication::sendEvent(w->client, &press);
    }
    // And in the middle of the think, through the window.
    int redDuringThink = -1;
    int chosenDuringThink = -1;
    AtMidIteration(LONG_THINK_DEPTH, [&] {
        for (const int key : keys) {
            QTest::keyClick(w->windowHandle(), Qt::Key(key));
        }
        // Stored inside the think, because by the end a stone dropped wrongly could not be told
        // apart from one played afterwards.
        redDuringThink = Stones(w->engine, RED);
        chosenDuringThink = w->client->board.ChosenColumn();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!w->Thinking() && Stones(w->engine, YELLOW) == 1, 60000);
    QCOMPARE(redDuringThink, 1);
    QCOMPARE(chosenDuringThink, 3);
    QCOMPARE(w->client->board.ChosenColumn(), 3);
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(w->personPlaysRed, 1);
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainTest::quitKey_data()
{
    QTest::addColumn<QString>("open");
    QTest::addRow("at rest: the window closes") << "nothing";
    QTest::addRow("while a box is open: the box has the keyboard") << "box";
    QTest::addRow("while a menu is open: the window closes") << "menu";
}

// Ctrl+Q during a think: a row of closeDuringThink.
void FmMainTest::quitKey()
{
    QFETCH(QString, open);
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (open == QStringLiteral("menu")) {
        QTest::keyClick(w->windowHandle(), Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        // An open menu is a window of its own and has the keyboard, so the key is sent to the
        // popup and must still close the main window.
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!w->isVisible());
        return;
    }
    bool closedWithBox = false;
    QTimer atBox;
    if (open == QStringLiteral("box")) {
        // A full column is the simplest way to get a box: the press below opens it and does not
        // return until it is closed.
        SetBoard(w->engine, "111111");
        atBox.setInterval(5);
        connect(&atBox, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The box exists before it has the keyboard. Until it is active the key would prove
            // nothing, so the timer tries again 5 ms later.
            if (box == nullptr || !QTest::qWaitForWindowActive(box)) {
                return;
            }
            atBox.stop();
            QTest::keyClick(box->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
            // Gives a close that was merely queued the time to happen, before the window's state
            // is noted.
            QCoreApplication::processEvents();
            closedWithBox = !w->isVisible();
            // Ends the box, and with it the press that the test is waiting in.
            box->button(QMessageBox::Ok)->click();
        });
        atBox.start();
        Press(45, 100);  // "Coup impossible"
        // The timer is stopped only after the box was found active, so this shows that the key was
        // really tried.
        QVERIFY(!atBox.isActive());
        QVERIFY(!closedWithBox);
        QVERIFY(w->isVisible());
        // Offscreen, the window is not made active again by itself once the box is gone.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
}

void FmMainTest::newGameKey_data()
{
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<bool>("duringThink");
    QTest::addRow("the person has red") << true << false;
    QTest::addRow("the person has yellow") << false << false;
    QTest::addRow("during a think: nothing") << true << true;
}

void FmMainTest::newGameKey()
{
    QFETCH(bool, personRed);
    QFETCH(bool, duringThink);
    if (!personRed) {
        w->aveclesBlancs1->trigger();
    }
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The captions are remembered and not written out, because they depend on the row and have
    // only to stay the same.
    const QString rouge = w->LblRouge->text();
    const QString jaune = w->LblJaune->text();
    int stonesAtKey = -1;
    if (duringThink) {
        AtFirstPause([&] {
            // Sent during the think, when a new game may not begin. The count right after it must
            // still be the one stone of the person.
            QTest::keyClick(w->windowHandle(), Qt::Key_N, Qt::ControlModifier);
            stonesAtKey = Stones(w->engine, RED) + Stones(w->engine, YELLOW);
        });
    }
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    // For a person with yellow, the yellow stone is their own and is there at once; the other two
    // conditions then do the waiting.
    QTRY_VERIFY(!w->MachineTurnPending() && !w->Thinking() && Stones(w->engine, YELLOW) == 1);
    if (duringThink) {
        // The game went on: the person's stone, then the machine's.
        QCOMPARE(stonesAtKey, 1);
        QCOMPARE(Stones(w->engine, RED), 1);
        QCOMPARE(w->engine.cells[4], RED);
        QCOMPARE(w->engine.humanToMove, 1);
        return;
    }

    QTest::keyClick(w->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    // Here the key differs from the toolbar's button, which would have exchanged the sides.
    QCOMPARE(w->personPlaysRed, personRed ? 1 : 0);
    QCOMPARE(w->LblRouge->text(), rouge);
    QCOMPARE(w->LblJaune->text(), jaune);
    // A new game: empty, or with the machine's opening stone when it has red.
    QCOMPARE(Stones(w->engine, RED), personRed ? 0 : 1);
    QCOMPARE(Stones(w->engine, YELLOW), 0);
    QCOMPARE(w->engine.humanToMove, 1);
    QVERIFY(!w->Thinking());
}

void FmMainTest::menuKey()
{
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->windowHandle(), Qt::Key_F10);
    // The cast is for QCOMPARE, which wants both sides to have the same type.
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(w->Fichier1));
    QCOMPARE(w->MainMenu1->activeAction(), w->Fichier1->menuAction());
    // From menu to menu, as after Alt+F; the menu bar wraps round at its ends.
    const QList<QPair<Qt::Key, QMenu *>> moves{
        {Qt::Key_Right, w->Niveau1}, {Qt::Key_Left, w->Fichier1}, {Qt::Key_Left, w->Niveau1}};
    for (const auto &[key, menu] : moves) {
        // The open popup holds the keyboard, so the key is given to it. It is asked for anew each
        // time, as it changes with every step.
        QTest::keyClick(QApplication::activePopupWidget(), key);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(menu));
        QCOMPARE(w->MainMenu1->activeAction(), menu->menuAction());
    }
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // The menu commands nothing by itself.
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);
    QVERIFY(w->isVisible());
}

void FmMainTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("column");  // -1: nothing is played
    QTest::addColumn<QString>("box");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // The digit keys count columns from 1 and the expected index from 0, so key 7 gives 6. With no
    // moves the board starts empty and the person has red.
    QTest::newRow("1") << int(Qt::Key_1) << none << false << "" << 0 << "";
    QTest::newRow("4") << int(Qt::Key_4) << none << false << "" << 3 << "";
    QTest::newRow("7") << int(Qt::Key_7) << none << false << "" << 6 << "";
    QTest::newRow("Shift+1, a French keyboard's digit") << int(Qt::Key_1) << shift << false << "" << 0 << "";
    QTest::newRow("Shift+7") << int(Qt::Key_7) << shift << false << "" << 6 << "";
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << false << "" << 4 << "";
    // These are the characters that the keys 1 to 7 of a French keyboard give without Shift, in
    // that order, so the person need not hold Shift to play.
    QTest::newRow("&") << int(Qt::Key_Ampersand) << none << false << "" << 0 << "";
    QTest::newRow("é") << int(Qt::Key_Eacute) << none << false << "" << 1 << "";
    QTest::newRow("\"") << int(Qt::Key_QuoteDbl) << none << false << "" << 2 << "";
    QTest::newRow("'") << int(Qt::Key_Apostrophe) << none << false << "" << 3 << "";
    QTest::newRow("(") << int(Qt::Key_ParenLeft) << none << false << "" << 4 << "";
    QTest::newRow("-") << int(Qt::Key_Minus) << none << false << "" << 5 << "";
    QTest::newRow("è") << int(Qt::Key_Egrave) << none << false << "" << 6 << "";
    // The digits next to the valid range: there is no eighth column, and 0 must not become column
    // -1.
    QTest::newRow("8") << int(Qt::Key_8) << none << false << "" << -1 << "";
    QTest::newRow("0") << int(Qt::Key_0) << none << false << "" << -1 << "";
    // With Ctrl or Alt a digit is meant as a command and not as a move.
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << false << "" << -1 << "";
    QTest::newRow("Alt+3") << int(Qt::Key_3) << int(Qt::AltModifier) << false << "" << -1 << "";
    QTest::newRow("Shift+& (Shift+7 of a US keyboard)") << int(Qt::Key_Ampersand) << shift << false << "" << -1 << "";
    QTest::newRow("3, repeated by a held key") << int(Qt::Key_3) << none << true << "" << -1 << "";
    // Both ways of naming the fourth column must meet the same refusal as a press on a full one.
    QTest::newRow("4 on a full column") << int(Qt::Key_4) << none << false << "444444" << -1 << "Coup impossible";
    QTest::newRow("' on a full column") << int(Qt::Key_Apostrophe) << none << false << "444444" << -1
                                        << "Coup impossible";
}

void FmMainTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(QString, moves);
    QFETCH(int, column);
    QFETCH(QString, box);
    SetBoard(w->engine, qPrintable(moves));
    std::uint8_t before[CELLS + 1];
    std::memcpy(before, w->engine.cells, sizeof before);
    QVERIFY(QTest::qWaitForWindowActive(w));
    BoxCloser boxes;
    // A repeat has to be built by hand and sent to the window object, since keyClick() always
    // makes a first press.
    if (autoRepeat) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
        QCoreApplication::sendEvent(w, &press);
    } else {
        // Through the window, as the platform delivers a key.
        QTest::keyClick(w->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    // The played rows start on an empty board; the machine may have answered already.
    QCOMPARE(Stones(w->engine, RED), int(moves.size() + 1) / 2 + (column >= 0 ? 1 : 0));
    if (column >= 0) {
        QCOMPARE(w->engine.cells[column + 1], RED);
        QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    } else {
        QCOMPARE(w->engine.humanToMove, 1);
        QVERIFY(!w->MachineTurnPending());
        QVERIFY(std::memcmp(before, w->engine.cells, sizeof before) == 0);
    }
    // No wait is needed, because the key's handling does not return before its box has been
    // closed.
    QCOMPARE(boxes.texts, box.isEmpty() ? QStringList{} : QStringList{box});
}

void FmMainTest::keysIgnoredWhileThinking()
{
    w->engine.depthCap = LONG_THINK_DEPTH;
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Sent, so that the second key comes before the machine's turn is taken from the queue.
    for (const int key : {Qt::Key_4, Qt::Key_5}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString());
        QCoreApplication::sendEvent(w, &press);
    }
    QCOMPARE(Stones(w->engine, RED), 1);
    QVERIFY(w->MachineTurnPending());
    // And in the middle of the think, through the window.
    int redDuringThink = -1;
    AtMidIteration(LONG_THINK_DEPTH, [&] {
        QTest::keyClick(w->windowHandle(), Qt::Key_1);
        QTest::keyClick(w->windowHandle(), Qt::Key_Ampersand);
        // The board the person sees, which the search does not write.
        const std::uint8_t *shown = w->engine.cells;
        // Starts at index 1 and ends after index 42, leaving out index 0, which is no cell of the
        // board.
        redDuringThink = int(std::count(shown + 1, shown + CELLS + 1, RED));
    });
    QTRY_VERIFY_WITH_TIMEOUT(!w->Thinking() && Stones(w->engine, YELLOW) == 1, 60000);
    QCOMPARE(redDuringThink, 1);
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(w->engine.cells[4], RED);
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainTest::stonesAtDevicePixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    // 1.5 is the hard case, since positions in screen pixels may then fall between two pixels. At
    // 1 the test checks the ordinary size.
    QTest::newRow("2") << qreal(2);
    QTest::newRow("1.5") << qreal(1.5);
    QTest::newRow("1") << qreal(1);
}

// At a scale factor the stones are drawn at the screen's resolution, like the legend's circles,
// not enlarged from 44-pixel images.
void FmMainTest::stonesAtDevicePixelRatio()
{
    QFETCH(qreal, ratio);
    w->engine.cells[1] = RED;
    w->engine.cells[42] = YELLOW;
    w->engine.cells[9] = YELLOW;  // column 1: a column at an odd offset
    auto canvas = [&] {
        // The size is given in device pixels and the ratio set on the image, so the painters below
        // can go on using the window's coordinates.
        QImage image(QSize(489, 403) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
    };
    QImage board = canvas();
    {
        QPainter painter(&board);
        // The window's painting is called directly with a painter on the image, so the ratio of
        // the real screen plays no part.
        w->FormPaint(painter);
    }
    // The top left corners of the stones' boxes: cell 1 at (23, 293), cell 42 at (323, 43) and
    // cell 9, second column and second row, at (73, 243).
    const QList<QPair<QPoint, QColor>> stones{
        {QPoint(23, 293), RED_STONE}, {QPoint(323, 43), YELLOW_STONE}, {QPoint(73, 243), YELLOW_STONE}};
    for (const auto &[box, fill] : stones) {
        QImage expected = canvas();
        QPainter painter(&expected);
        // The rectangle stays between the grid lines: for cell 1 it runs from 21 to 68, with lines
        // at 20 and 70. Nothing else of the board is therefore needed in the expected picture.
        painter.fillRect(QRect(box - QPoint(2, 2), QSize(48, 48)), BACKGROUND);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(fill);
        // A pen one pixel wide adds to the size of the ellipse, so 43 gives an outline that fills
        // the box of 44.
        painter.drawEllipse(QRect(box, QSize(43, 43)));
        painter.end();
        // Stepping back by 1 makes the corner even, so that it stays whole at 1.5: for cell 1, 22
        // becomes 33 and 292 becomes 438, and the side of 46 becomes 69.
        const QRect device(((box - QPoint(1, 1)) * ratio), QSize(46, 46) * ratio);
        QCOMPARE(board.copy(device), expected.copy(device));
    }
}

void FmMainTest::windowPlacement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    // Centred with whole numbers: (1024 - 489) / 2 gives 267 and (768 - 424) / 2 gives 172. The
    // next row adds the screen's own left edge: 1024 + 155 = 1179.
    QTest::newRow("fits: centred") << QSize(489, 424) << QRect(0, 0, 1024, 768) << QPoint(267, 172);
    QTest::newRow("fits, second screen: centred on it")
        << QSize(489, 424) << QRect(1024, 0, 800, 600) << QPoint(1179, 88);
    // 1024 x 768 at a scale factor of 2.
    QTest::newRow("too high: top on the screen") << QSize(489, 424) << QRect(0, 0, 512, 384) << QPoint(11, 0);
    // Too large both ways, so the corner is that of the available area. Its top is 24 and not 0,
    // which leaves the panel uncovered.
    QTest::newRow("too large, under a top panel") << QSize(1100, 800) << QRect(0, 24, 1024, 744) << QPoint(0, 24);
}

void FmMainTest::windowPlacement()
{
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(WindowPlacement(size, available), placed);
}

void FmMainTest::levelMenuLook()
{
    // The menu is opened for real, so that its items have their final places when it is grabbed
    // and measured.
    w->Niveau1->popup(w->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(w->Niveau1));
    const QImage menu = w->Niveau1->grab().toImage();
    w->Niveau1->hide();
    // The left part of an item, before its text, where a check box would be.
    auto marks = [&](QAction *item) {
        const QRect row = w->Niveau1->actionGeometry(item);
        const int textLeft = QFontMetrics(w->Niveau1->font()).height() + 4;
        QList<QRgb> colours;
        // The edges of the item are left out by two pixels, so that a border of the row is not
        // counted as a mark.
        for (int y = row.top() + 2; y < row.bottom() - 1; ++y) {
            for (int x = row.left() + 2; x < row.left() + textLeft; ++x) {
                const QRgb pixel = menu.pixel(x, y);
                if (!colours.contains(pixel)) {
                    colours << pixel;
                }
            }
        }
        return int(colours.size());
    };
    QVERIFY(w->N2sec1->isChecked());
    QVERIFY2(marks(w->N2sec1) > 1, "the checked item shows its check mark");
    for (QAction *item : w->Niveau1->actions()) {
        // The items must be checkable although they show no empty box, so the look cannot be had
        // by making them plain actions.
        QVERIFY(item->isCheckable());
        if (item != w->N2sec1) {
            QVERIFY2(marks(item) == 1, qPrintable(item->text() + QStringLiteral(": an empty check box is drawn")));
        }
    }
}

void FmMainTest::boxLook_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("Coup impossible") << "full column";
    QTest::newRow("Rouge gagne") << "notification";
    QTest::newRow("an exception's message") << "exception";
}

void FmMainTest::boxLook()
{
    QFETCH(QString, what);
    BoxCloser boxes;
    Thrower thrower;
    if (what == QStringLiteral("full column")) {
        SetBoard(w->engine, "111111");
        // Returns after the box has been closed. In the other two cases the box comes only when
        // the wait below runs the event loop.
        Press(45, 100);
    } else if (what == QStringLiteral("notification")) {
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(UM_RED_WINS)));
    } else {
        QCoreApplication::postEvent(&thrower, new QEvent(THROW_EVENT));
    }
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Jeu de Tavello")});
    // One entry for the one box, so this also says that its OK button had no icon.
    QCOMPARE(boxes.okIcons, QList<bool>{false});
    // Offscreen has no standard icons at all: the hint is what gives the buttons theirs under X.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    // The title bar has to show the whole caption, so the box must be wider than that text, with
    // 150 pixels to spare for what else is in the bar.
    const int least = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Jeu de Tavello")) + 150;
    QVERIFY2(boxes.widths.first() >= least, qPrintable(QStringLiteral("%1 < %2").arg(boxes.widths.first()).arg(least)));
}

// As QTEST_MAIN, with the program's own application object, which handles exceptions in handlers.
int main(int argc, char *argv[])
{
    // Built before the test object and the windows, as widgets cannot exist without an
    // application.
    TApplication application(argc, argv);
    // Fixes the conversion of point sizes to pixels at 96 dpi, so that the sizes of texts in these
    // tests do not change with the screen.
    application.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    FmMainTest test;
    // Qt Test returns the number of failures, so the program ends with 0 only when everything
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "fmmain_test.moc"
