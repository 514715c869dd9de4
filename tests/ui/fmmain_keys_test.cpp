// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The main window's keys under the offscreen platform: the focus on the board, the columns' keys
// of a French keyboard and others, Ctrl+Q, Ctrl+N and F10, and keys during a think.
#include <algorithm>
#include <cstring>

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "window_fixture.h"

class FmMainKeysTest : public WindowTest {
    Q_OBJECT

private slots:
    void focusOnTheBoardOnly();
    void playKeysRefusedWhileThinking();
    void quitKey_data();
    void quitKey();
    void newGameKey_data();
    void newGameKey();
    void menuKey();
    void keys_data();
    void keys();
    void keysIgnoredWhileThinking();
};

void FmMainKeysTest::focusOnTheBoardOnly()
{
    QStringList focusable;
    for (QWidget *widget : w->findChildren<QWidget *>()) {
        // Menus are popups: the keyboard reaches them while they are open, not through focus.
        if (qobject_cast<QMenu *>(widget) == nullptr && widget->focusPolicy() != Qt::NoFocus) {
            focusable << widget->objectName() + QLatin1Char(' ') + QLatin1String(widget->metaObject()->className());
        }
    }
    QCOMPARE(focusable, QStringList{QStringLiteral("client TClientArea")});
    QCOMPARE(w->client->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(w->focusPolicy(), Qt::NoFocus);

    // The board painted before the window had the focus, to be compared with the focused one.
    w->engine.cells[1] = RED;
    w->engine.cells[42] = YELLOW;
    w->engine.cells[10] = 3;
    w->RepaintBoard();
    const QRect area(w->client->mapTo(w, BOARD_AREA.topLeft()), BOARD_AREA.size());
    const QImage unfocused = Painted().copy(area);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->client);
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(w->windowHandle(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), w->client);
    QTest::keyClick(w->windowHandle(), Qt::Key_Left);
    QTest::keyClick(w->windowHandle(), Qt::Key_Right);
    w->RepaintBoard();
    QCoreApplication::processEvents();
    // No focus frame: the pixel rows of boardPixels hold as they were above the column numbers,
    // where the chosen one is now marked (board_keys_test), its patch 2 pixels higher than the digits.
    const QRect aboveMark(0, 0, area.width(), TBoard::DIGITS_TOP - 2 - BOARD_AREA.top());
    QCOMPARE(Painted().copy(area).copy(aboveMark), unfocused.copy(aboveMark));
    QCOMPARE(SetUpGamePosition(w->engine, ""), QString());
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
    QCOMPARE(SetUpGamePosition(w->engine, "444444"), QString());
    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("Coup impossible")});
    QTRY_COMPARE(QApplication::focusWidget(), w->client);
    for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
        QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(w->client, &held);
    }
    QCOMPARE(SetUpGamePosition(w->engine, ""), QString());
    for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
        QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(w->client, &held);
    }
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);

    // After a win's box as well, the board has the focus.
    QCOMPARE(SetUpGamePosition(w->engine, "121212"), QString());
    QTest::keyClick(w->windowHandle(), Qt::Key_1);
    QTRY_COMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), QStringLiteral("Rouge gagne"));
    QTRY_COMPARE(QApplication::focusWidget(), w->client);
}

void FmMainKeysTest::playKeysRefusedWhileThinking()
{
    w->engine.depthCap = LONG_THINK_DEPTH;
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Left, Right, Right: the board read on from column 4 to 5; the play keys refused.
    const QList<int> keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Space, Qt::Key_Return};
    // Sent, so that they come before the machine's turn is taken from the queue.
    QKeyEvent four(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QString());
    QCoreApplication::sendEvent(w->client, &four);
    QVERIFY(w->MachineTurnPending());
    for (const int key : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString());
        QCoreApplication::sendEvent(w->client, &press);
    }
    const int chosenBeforeThink = w->client->board.ChosenColumn();
    // And in the middle of the think, through the window; Ctrl+N too, which says why it waits.
    int redDuringThink = -1;
    int chosenDuringThink = -1;
    QString newGameAnswer;
    AtMidIteration(LONG_THINK_DEPTH, [&] {
        for (const int key : keys) {
            QTest::keyClick(w->windowHandle(), Qt::Key(key));
        }
        QTest::keyClick(w->windowHandle(), Qt::Key_N, Qt::ControlModifier);
        newGameAnswer = w->client->accessible.News()->text(QAccessible::Name);
        redDuringThink = Stones(w->engine, RED);
        chosenDuringThink = w->client->board.ChosenColumn();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!w->Thinking() && Stones(w->engine, YELLOW) == 1, 60000);
    QCOMPARE(chosenBeforeThink, 4);
    QCOMPARE(redDuringThink, 1);
    QCOMPARE(chosenDuringThink, 5);
    QCOMPARE(newGameAnswer, QStringLiteral("La machine réfléchit."));
    QCOMPARE(w->client->board.ChosenColumn(), 5);
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(w->personPlaysRed, 1);
    QCOMPARE(w->engine.humanToMove, 1);
}

void FmMainKeysTest::quitKey_data()
{
    QTest::addColumn<QString>("open");
    QTest::addRow("at rest: the window closes") << "nothing";
    QTest::addRow("while a box is open: the box has the keyboard") << "box";
    QTest::addRow("while a menu is open: the window closes") << "menu";
}

// Ctrl+Q during a think: a row of closeDuringThink (fmmain_think_test.cpp).
void FmMainKeysTest::quitKey()
{
    QFETCH(QString, open);
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (open == QStringLiteral("menu")) {
        QTest::keyClick(w->windowHandle(), Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!w->isVisible());
        return;
    }
    bool closedWithBox = false;
    QTimer atBox;
    if (open == QStringLiteral("box")) {
        QCOMPARE(SetUpGamePosition(w->engine, "111111"), QString());
        atBox.setInterval(5);
        connect(&atBox, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || !QTest::qWaitForWindowActive(box)) {
                return;
            }
            atBox.stop();
            QTest::keyClick(box->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
            QCoreApplication::processEvents();
            closedWithBox = !w->isVisible();
            box->button(QMessageBox::Ok)->click();
        });
        atBox.start();
        Press(45, 100);  // "Coup impossible"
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

void FmMainKeysTest::newGameKey_data()
{
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<bool>("duringThink");
    QTest::addRow("the person has red") << true << false;
    QTest::addRow("the person has yellow") << false << false;
    QTest::addRow("during a think: nothing") << true << true;
}

void FmMainKeysTest::newGameKey()
{
    QFETCH(bool, personRed);
    QFETCH(bool, duringThink);
    if (!personRed) {
        w->aveclesBlancs1->trigger();
    }
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QString rouge = w->LblRouge->text();
    const QString jaune = w->LblJaune->text();
    int stonesAtKey = -1;
    if (duringThink) {
        AtFirstPause([&] {
            QTest::keyClick(w->windowHandle(), Qt::Key_N, Qt::ControlModifier);
            stonesAtKey = Stones(w->engine, RED) + Stones(w->engine, YELLOW);
        });
    }
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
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
    QCOMPARE(w->personPlaysRed, personRed ? 1 : 0);
    QCOMPARE(w->LblRouge->text(), rouge);
    QCOMPARE(w->LblJaune->text(), jaune);
    // A new game: empty, or with the machine's opening stone when it has red.
    QCOMPARE(Stones(w->engine, RED), personRed ? 0 : 1);
    QCOMPARE(Stones(w->engine, YELLOW), 0);
    QCOMPARE(w->engine.humanToMove, 1);
    QVERIFY(!w->Thinking());
}

void FmMainKeysTest::menuKey()
{
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->windowHandle(), Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(w->Fichier1));
    QCOMPARE(w->MainMenu1->activeAction(), w->Fichier1->menuAction());
    // From menu to menu, as after Alt+F; the menu bar wraps round at its ends.
    const QList<QPair<Qt::Key, QMenu *>> moves{
        {Qt::Key_Right, w->Niveau1}, {Qt::Key_Left, w->Fichier1}, {Qt::Key_Left, w->Niveau1}};
    for (const auto &[key, menu] : moves) {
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

void FmMainKeysTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("column");  // -1: nothing is played
    QTest::addColumn<QString>("box");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("1") << int(Qt::Key_1) << none << false << "" << 0 << "";
    QTest::newRow("4") << int(Qt::Key_4) << none << false << "" << 3 << "";
    QTest::newRow("7") << int(Qt::Key_7) << none << false << "" << 6 << "";
    QTest::newRow("Shift+1, a French keyboard's digit") << int(Qt::Key_1) << shift << false << "" << 0 << "";
    QTest::newRow("Shift+7") << int(Qt::Key_7) << shift << false << "" << 6 << "";
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << false << "" << 4 << "";
    QTest::newRow("&") << int(Qt::Key_Ampersand) << none << false << "" << 0 << "";
    QTest::newRow("é") << int(Qt::Key_Eacute) << none << false << "" << 1 << "";
    QTest::newRow("\"") << int(Qt::Key_QuoteDbl) << none << false << "" << 2 << "";
    QTest::newRow("'") << int(Qt::Key_Apostrophe) << none << false << "" << 3 << "";
    QTest::newRow("(") << int(Qt::Key_ParenLeft) << none << false << "" << 4 << "";
    QTest::newRow("-") << int(Qt::Key_Minus) << none << false << "" << 5 << "";
    QTest::newRow("è") << int(Qt::Key_Egrave) << none << false << "" << 6 << "";
    QTest::newRow("8") << int(Qt::Key_8) << none << false << "" << -1 << "";
    QTest::newRow("0") << int(Qt::Key_0) << none << false << "" << -1 << "";
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << false << "" << -1 << "";
    QTest::newRow("Alt+3") << int(Qt::Key_3) << int(Qt::AltModifier) << false << "" << -1 << "";
    QTest::newRow("Shift+& (Shift+7 of a US keyboard)") << int(Qt::Key_Ampersand) << shift << false << "" << -1 << "";
    QTest::newRow("3, repeated by a held key") << int(Qt::Key_3) << none << true << "" << -1 << "";
    QTest::newRow("4 on a full column") << int(Qt::Key_4) << none << false << "444444" << -1 << "Coup impossible";
    QTest::newRow("' on a full column") << int(Qt::Key_Apostrophe) << none << false << "444444" << -1
                                        << "Coup impossible";
}

void FmMainKeysTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(QString, moves);
    QFETCH(int, column);
    QFETCH(QString, box);
    QCOMPARE(SetUpGamePosition(w->engine, moves), QString());
    std::uint8_t before[CELLS + 1];
    std::memcpy(before, w->engine.cells, sizeof before);
    QVERIFY(QTest::qWaitForWindowActive(w));
    BoxCloser boxes;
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
    QCOMPARE(boxes.texts, box.isEmpty() ? QStringList{} : QStringList{box});
}

void FmMainKeysTest::keysIgnoredWhileThinking()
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
        redDuringThink = int(std::count(shown + 1, shown + CELLS + 1, RED));
    });
    QTRY_VERIFY_WITH_TIMEOUT(!w->Thinking() && Stones(w->engine, YELLOW) == 1, 60000);
    QCOMPARE(redDuringThink, 1);
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(w->engine.cells[4], RED);
    QCOMPARE(w->engine.humanToMove, 1);
}

WINDOW_TEST_MAIN(FmMainKeysTest)

#include "fmmain_keys_test.moc"
