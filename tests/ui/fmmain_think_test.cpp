// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The main window during the machine's turn under the offscreen platform: notifications, events
// and boxes inside a think, exceptions in handlers, and the window closed while it thinks.
#include <cstring>
#include <functional>

#include <QMessageBox>
#include <QtTest>

#include "window_fixture.h"

namespace {

// Sees the events that reach it through its own event().
class Receiver : public QObject {
public:
    QList<int> seen;
    bool event(QEvent *e) override
    {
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
        return false;
    }

private:
    std::function<void()> seen;
};

constexpr int TIMER_MS = 20;
// A stopped search unwinds within a few hundred nodes; a poll comes every 65536.
constexpr std::int64_t UNWIND_NODES = 4096;

}  // namespace

class FmMainThinkTest : public WindowTest {
    Q_OBJECT

private slots:
    void staleMachineTurnDropped();
    void notificationConsumedWhateverTarget_data();
    void notificationConsumedWhateverTarget();
    void midIterationEventsHandled();
    void boxesHeldBackDuringThink_data();
    void boxesHeldBackDuringThink();
    void exceptionInHandlerShownAndGameGoesOn();
    // Last, with its quit-event row last: once a quit event has been handled, every later modal
    // box's event loop returns at once, as the application is quitting.
    void closeDuringThink_data();
    void closeDuringThink();
};

void FmMainThinkTest::staleMachineTurnDropped()
{
    // A machine's turn that nothing asked for, or left over from the last game, never plays.
    QCoreApplication::postEvent(w, new QEvent(QEvent::Type(UM_MACHINE_TURN)));
    QCoreApplication::processEvents();
    QCOMPARE(Stones(w->engine, YELLOW), 0);
    QCOMPARE(w->engine.humanToMove, 1);

    Press(ColumnCentre(0).x(), ColumnCentre(0).y());
    QVERIFY(w->MachineTurnPending());
    // While the turn is on its way, a new game is refused as during the think; were one started
    // all the same, the turn would not play in it.
    QVERIFY(!w->aveclesNoirs1->isEnabled() && !w->SpeedButton1->isEnabled());
    QTest::keyClick(w->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(w->MachineTurnPending());
    QCOMPARE(Stones(w->engine, RED), 1);
    w->aveclesNoirs1Click();  // before the posted turn is taken
    QVERIFY(!w->MachineTurnPending());
    QCoreApplication::processEvents();
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainThinkTest::notificationConsumedWhateverTarget_data()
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

void FmMainThinkTest::notificationConsumedWhateverTarget()
{
    QFETCH(QString, target);
    QFETCH(int, code);
    QFETCH(QString, box);
    Receiver receiver;
    QObject *to = target == "object"  ? static_cast<QObject *>(&receiver)
                  : target == "label" ? static_cast<QObject *>(w->LblCoup)
                                      : static_cast<QObject *>(qApp);
    BoxCloser boxes;
    QCoreApplication::postEvent(to, new QEvent(QEvent::Type(code)));
    QTRY_COMPARE(boxes.texts, box.isEmpty() ? QStringList{} : QStringList{box});
    QCoreApplication::processEvents();
    QVERIFY(!receiver.seen.contains(code));
    QCOMPARE(Stones(w->engine, YELLOW), 0);
}

void FmMainThinkTest::midIterationEventsHandled()
{
    w->engine.depthCap = LONG_THINK_DEPTH;
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    const QImage boardBefore = w->client->grab(BOARD_AREA).toImage();
    std::uint8_t cellsBefore[CELLS + 1];
    std::memcpy(cellsBefore, w->engine.cells, sizeof cellsBefore);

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
            w->client->repaint();
            seen.backingStore = Painted().copy(QRect(w->client->mapTo(w, BOARD_AREA.topLeft()), BOARD_AREA.size()));
            // The level menu opens and its item applies, still inside the iteration.
            QTest::mouseClick(w->MainMenu1, Qt::LeftButton, {},
                              w->MainMenu1->actionGeometry(w->Niveau1->menuAction()).center());
            seen.menuOpen = w->Niveau1->isVisible();
            // Chosen by the keyboard: from Qt 6.8 on, a menu drops a synthetic click this soon after it opened.
            w->Niveau1->setActiveAction(w->N5sec1);
            QTest::keyClick(w->Niveau1, Qt::Key_Return);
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
    QCOMPARE(seen.backingStore.convertToFormat(boardBefore.format()), boardBefore);
    QVERIFY(seen.menuOpen);
    QCOMPARE(seen.timeLimit, 5);
    QCOMPARE(w->checkedLevelItem, w->N5sec1);
    QVERIFY(!w->Niveau1->isVisible());
    // Polled or not, the think ran every iteration of its cap.
    QVERIFY(w->LblVariante->text().startsWith(QStringLiteral("Niveau 14 /")));
}

void FmMainThinkTest::boxesHeldBackDuringThink_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("closed");  // the window is closed later in the same think
    QTest::newRow("a win notification") << "notification" << false;
    QTest::newRow("an exception in a handler") << "exception" << false;
    QTest::newRow("a win notification, then the close") << "notification" << true;
    QTest::newRow("an exception in a handler, then the close") << "exception" << true;
}

void FmMainThinkTest::boxesHeldBackDuringThink()
{
    QFETCH(QString, what);
    QFETCH(bool, closed);
    w->engine.depthCap = LONG_THINK_DEPTH;
    Thrower thrower;
    BoxCloser boxes(w);
    int polls = 0;
    bool posted = false;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!w->Thinking() || w->engine.iterDepth != LONG_THINK_DEPTH) {
            return;
        }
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
    QTRY_VERIFY_WITH_TIMEOUT(posted && polls >= 3 && !w->Thinking(), 60000);
    watch.stop();
    QCoreApplication::processEvents();

    if (what == QStringLiteral("exception")) {
        QCOMPARE(thrower.thrown, 1);
    }
    if (closed) {
        QCOMPARE(boxes.texts, QStringList{});
        QCOMPARE(Stones(w->engine, YELLOW), 0);
        return;
    }
    const QString text =
        what == QStringLiteral("exception") ? QString::fromLatin1(THROWN_MESSAGE) : QStringLiteral("Rouge gagne");
    QTRY_COMPARE(boxes.texts, QStringList{text});
    // Shown once the think had returned, over its stone.
    QCOMPARE(boxes.duringThink, QList<bool>{false});
    QCOMPARE(boxes.stonesOnBoard, QList<int>{2});
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainThinkTest::exceptionInHandlerShownAndGameGoesOn()
{
    Thrower thrower;
    BoxCloser boxes(w);
    QCoreApplication::postEvent(&thrower, new QEvent(THROW_EVENT));
    QTRY_COMPARE(boxes.texts, QStringList{QString::fromLatin1(THROWN_MESSAGE)});
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Jeu de Tavello")});
    QCOMPARE(thrower.thrown, 1);

    // Sent rather than posted: the box is shown before sendEvent returns.
    QEvent thrown(THROW_EVENT);
    QCoreApplication::sendEvent(&thrower, &thrown);
    QCOMPARE(thrower.thrown, 2);
    QCOMPARE(boxes.texts.size(), 2);

    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainThinkTest::closeDuringThink_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("midIteration");  // otherwise at the think's first pause, between iterations
    QTest::addColumn<int>("depthCap");       // 0: the think runs by the clock, at "1 min (fou)"
    QTest::addColumn<QString>("moves");      // "opening": the machine's first think of "Machine / Joueur"
    QTest::addColumn<int>("press");

    QTest::newRow("close box, mid-iteration") << "close box" << true << LONG_THINK_DEPTH << "" << 3;
    QTest::newRow("Quitter, mid-iteration") << "Quitter" << true << LONG_THINK_DEPTH << "" << 3;
    QTest::newRow("Ctrl+Q, mid-iteration") << "Ctrl+Q" << true << LONG_THINK_DEPTH << "" << 3;
    QTest::newRow("close box, mid-iteration, at 1 min") << "close box" << true << 0 << "" << 3;
    QTest::newRow("close box, mid-iteration, Machine / Joueur")
        << "close box" << true << LONG_THINK_DEPTH << "opening" << -1;
    QTest::newRow("close box, first pause, at 1 min") << "close box" << false << 0 << "" << 3;
    // The stone that the think would play wins: neither it nor its box may appear.
    QTest::newRow("close box, first pause, the machine's stone would win")
        << "close box" << false << 0 << "121232" << 5;
    // What a logout delivers. Last (see the slot's declaration).
    QTest::newRow("quit event, mid-iteration") << "quit event" << true << LONG_THINK_DEPTH << "" << 3;
}

void FmMainThinkTest::closeDuringThink()
{
    QFETCH(QString, how);
    QFETCH(bool, midIteration);
    QFETCH(int, depthCap);
    QFETCH(QString, moves);
    QFETCH(int, press);
    w->engine.depthCap = std::int16_t(depthCap);
    if (depthCap == 0) {
        w->N1min1->trigger();
    }
    const bool opening = moves == QStringLiteral("opening");
    if (!moves.isEmpty() && !opening) {
        QCOMPARE(SetUpGamePosition(w->engine, moves), QString());
    }
    if (how == QStringLiteral("Ctrl+Q")) {
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    BoxCloser boxes(w);
    // Taken when the window receives the close, however it was asked for.
    QString variationAtClose;
    std::int64_t nodesAtClose = -1;
    CloseWatcher watcher([&] {
        variationAtClose = w->LblVariante->text();
        nodesAtClose = w->engine.nodes;
    });
    w->installEventFilter(&watcher);
    auto close = [&] {
        if (how == QStringLiteral("Quitter")) {
            w->Quitter1->trigger();
        } else if (how == QStringLiteral("Ctrl+Q")) {
            QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        } else if (how == QStringLiteral("quit event")) {
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        } else {
            w->close();
        }
    };
    if (midIteration) {
        AtMidIteration(LONG_THINK_DEPTH, close);
    } else {
        AtFirstPause(close);
    }

    std::uint8_t cellsBefore[CELLS + 1];
    std::int16_t colTopBefore[COLUMNS];
    if (opening) {
        std::memset(cellsBefore, EMPTY, sizeof cellsBefore);
        for (int c = 0; c < COLUMNS; ++c) {
            colTopBefore[c] = std::int16_t(c + 1);
        }
        w->aveclesBlancs1->trigger();  // the think runs inside the command
    } else {
        Press(ColumnCentre(press).x(), ColumnCentre(press).y());
        std::memcpy(cellsBefore, w->engine.cells, sizeof cellsBefore);
        std::memcpy(colTopBefore, w->engine.colTop, sizeof colTopBefore);
    }
    QTRY_VERIFY_WITH_TIMEOUT(nodesAtClose >= 0 && !w->Thinking(), 60000);
    qInfo("%lld nodes searched after the close", static_cast<long long>(w->engine.nodes - nodesAtClose));

    QVERIFY(!w->isVisible());
    QCOMPARE(w->engine.stopRequested, std::uint8_t(1));
    // The search unwound at once: far fewer nodes than one more poll's worth, no iteration shown after the close.
    QVERIFY(w->engine.nodes - nodesAtClose < UNWIND_NODES);
    QCOMPARE(w->LblVariante->text(), variationAtClose);
    QVERIFY(midIteration == variationAtClose.startsWith(QStringLiteral("Niveau 13 /")));
    // No stone, no texts, no box, and the board and column tops as the think found them.
    QVERIFY(std::memcmp(cellsBefore, w->engine.cells, sizeof cellsBefore) == 0);
    QVERIFY(std::memcmp(colTopBefore, w->engine.colTop, sizeof colTopBefore) == 0);
    QVERIFY(w->engine.IsConsistent());
    QCOMPARE(w->engine.humanToMove, 0);
    QCOMPARE(w->Label1->text(), QString());
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts, QStringList{});
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

WINDOW_TEST_MAIN(FmMainThinkTest)

#include "fmmain_think_test.moc"
