// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Games in the main window under the offscreen platform: presses on the board and their edges, a
// full column, the wins' boxes and whole games against the machine.
#include <cstring>

#include <QtTest>

#include "window_fixture.h"

// Plays games by mouse in a real window and checks the engine's cells, the queued machine turn,
// the message boxes and the painted pixels. An accepted press changes the board before it returns,
// but the machine's answer is only queued. Checks placed right after Press() therefore see the
// board between the two moves, and the QTRY_ macros run the event loop until the answer has come.
// The window is `w`, from the base class. Qt Test runs the slots in declaration order and gives a
// test that has a _data slot one row at a time.
class FmMainPlayTest : public WindowTest {
    Q_OBJECT

private slots:
    void pressDropsStoneAndMachineAnswers();
    void clickEdges_data();
    void clickEdges();
    void fullColumnRefused();
    void winBoxes_data();
    void winBoxes();
    void wholeGame_data();
    void wholeGame();
    void doubleClickDropsOneStone();
};

void FmMainPlayTest::pressDropsStoneAndMachineAnswers()
{
    BoxCloser boxes;
    Press(195, 200);
    // The person's stone is painted before the press returns, while the machine's turn waits.
    QCOMPARE(w->engine.cells[4], RED);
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
    // Cell numbers start at 1 in the bottom left corner and go up row by row, while screen rows
    // count from the top. Cell 11, for example, is column 10 % 7 = 3 and row 10 / 7 = 1 from the
    // bottom, so screen row 4, with its centre at (195, 265).
    const int column = (machineCell - 1) % COLUMNS;
    const int screenRow = ROWS - 1 - (machineCell - 1) / COLUMNS;
    QCOMPARE(PaintedAt(Painted(), 45 + 50 * column, 65 + 50 * screenRow), YELLOW_STONE);
    QVERIFY(w->LblVariante->text().startsWith(QStringLiteral("Niveau 3 / (")));
    QVERIFY(w->Label1->text().startsWith(QStringLiteral("noeuds: ")));
    QVERIFY(w->Label1->width() > 3);  // auto-sized to its text
    QVERIFY(boxes.texts.isEmpty());
}

void FmMainPlayTest::clickEdges_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("column");  // -1: nothing happens
    const QList<QPair<int, const char *>> buttons{{int(Qt::LeftButton), "left"}, {int(Qt::RightButton), "right"}};
    for (const auto &[button, name] : buttons) {
        // Copies: a lambda cannot capture structured bindings before C++20.
        auto row = [&, button = button, name = name](int x, int y, int column) {
            QTest::addRow("%s x=%d y=%d", name, x, y) << x << y << button << column;
        };
        // The accepted area runs from 20 to 369 in x and from 40 to 340 in y, and the columns
        // agree with (x - 20) / 50: 69 gives 0, 70 gives 1 and 369 gives 6. The values on either
        // side of each limit catch a bound that moves by one pixel.
        row(20, 190, 0);
        row(69, 190, 0);
        row(70, 190, 1);
        row(369, 190, 6);
        row(370, 190, -1);
        row(19, 190, -1);
        row(100, 39, -1);
        row(100, 40, 1);
        row(100, 340, 1);
        row(100, 341, -1);
    }
}

void FmMainPlayTest::clickEdges()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    QFETCH(int, column);
    Press(x, y, Qt::MouseButton(button));
    for (int c = 0; c < COLUMNS; ++c) {
        // On an empty board a stone in column c lands in cell c + 1, so the bottom row alone tells
        // where the press went. A row with -1 expects all of it EMPTY.
        QCOMPARE(w->engine.cells[c + 1], c == column ? RED : EMPTY);
    }
    QCOMPARE(w->engine.moveNumber, column < 0 ? 0 : 1);
    QCOMPARE(w->MachineTurnPending(), column >= 0);
}

void FmMainPlayTest::fullColumnRefused()
{
    QCOMPARE(SetUpGamePosition(w->engine, "111111"), QString());
    w->RepaintBoard();
    TEngine before = {};
    std::memcpy(before.cells, w->engine.cells, sizeof before.cells);
    const std::int16_t moveNumber = w->engine.moveNumber;
    const QImage paintedBefore = Painted();

    BoxCloser boxes;
    Press(45, 100);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Coup impossible")});
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Jeu de Tavello")});
    QVERIFY(std::memcmp(before.cells, w->engine.cells, sizeof before.cells) == 0);
    QCOMPARE(w->engine.moveNumber, moveNumber);
    // Six stones take the next free cell of column 0 from 1 to 1 + 6 * 7 = 43, which is above
    // CELLS and so marks the column full.
    QCOMPARE(w->engine.colTop[0], std::int16_t(43));
    QCOMPARE(w->engine.humanToMove, 1);
    QVERIFY(!w->MachineTurnPending());
    QCOMPARE(Painted(), paintedBefore);

    // After the box the person plays on.
    Press(95, 100);
    QCOMPARE(w->engine.cells[2], RED);
}

void FmMainPlayTest::winBoxes_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<int>("press");  // column of the person's stone
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("winner");
    // Moves are column digits from 1, red first, while `press` counts from 0. After 121212 red has
    // three stones in the first column and the move, so press 0 makes the fourth. After 121232
    // yellow has three in the second column, and a stone at press 5 leaves them unblocked.
    QTest::newRow("the person, red, wins") << "121212" << true << 0 << "Rouge gagne" << int(RED);
    QTest::newRow("the person, yellow, wins") << "3212121" << false << 1 << "Jaune gagne" << int(YELLOW);
    QTest::newRow("the machine, yellow, wins") << "121232" << true << 5 << "Jaune gagne" << int(YELLOW);
    QTest::newRow("the machine, red, wins") << "12121" << false << 5 << "Rouge gagne" << int(RED);
}

void FmMainPlayTest::winBoxes()
{
    QFETCH(QString, moves);
    QFETCH(bool, personRed);
    QFETCH(int, press);
    QFETCH(QString, box);
    QFETCH(int, winner);
    // This gives the machine red. The position set next replaces whatever it opened with, and its
    // odd number of moves leaves yellow, the person, to move.
    if (!personRed) {
        w->aveclesBlancs1Click();
    }
    QCOMPARE(SetUpGamePosition(w->engine, moves), QString());
    w->RepaintBoard();

    BoxCloser boxes;
    Press(ColumnCentre(press).x(), ColumnCentre(press).y());
    QTRY_COMPARE(boxes.texts, QStringList{box});
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Jeu de Tavello")});
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(w->engine.humanToMove, 0);
    QVERIFY(!w->MachineTurnPending());
    QCOMPARE(Stones(w->engine, std::uint8_t(winner)) >= 4, true);

    // The game is over: presses are ignored and nothing else is announced.
    const int stones = Stones(w->engine, RED) + Stones(w->engine, YELLOW);
    Press(ColumnCentre(6).x(), ColumnCentre(6).y());
    QCoreApplication::processEvents();
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), stones);
    QCOMPARE(boxes.texts.size(), 1);
}

void FmMainPlayTest::wholeGame_data()
{
    QTest::addColumn<bool>("personRed");
    QTest::addColumn<QString>("box");
    QTest::newRow("the person has red") << true << "Jaune gagne";
    QTest::newRow("the person has yellow") << false << "Rouge gagne";
}

// The person always plays the leftmost open column; the machine, even at depth 2, wins.
void FmMainPlayTest::wholeGame()
{
    QFETCH(bool, personRed);
    QFETCH(QString, box);
    w->engine.depthCap = 2;
    if (!personRed) {
        w->aveclesBlancs1->trigger();
    }
    const std::uint8_t machine = personRed ? YELLOW : RED;
    BoxCloser boxes;
    // The person has at most 21 turns on 42 cells. The bound also guarantees an open column to the
    // loop below: before the last turn at most 41 cells are filled.
    for (int turn = 0; turn < 21 && boxes.texts.isEmpty(); ++turn) {
        int column = 0;
        while (w->engine.colTop[column] > CELLS) {
            ++column;
        }
        const int machineStones = Stones(w->engine, machine);
        Press(ColumnCentre(column).x(), ColumnCentre(column).y());
        QTRY_VERIFY(!boxes.texts.isEmpty() || Stones(w->engine, machine) == machineStones + 1);
        // The machine's stone alone is not enough to go on: the next press counts only once the
        // turn is the person's again and no machine turn is queued. A box ends either wait, since
        // a finished game does not give the turn back.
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

void FmMainPlayTest::doubleClickDropsOneStone()
{
    const QPoint at = w->client->mapTo(w, ColumnCentre(2));
    // Offscreen, the double click arrives before the machine's turn is taken from the queue.
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(Stones(w->engine, RED), 1);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);
    QCoreApplication::processEvents();
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(w->engine.humanToMove, 1);
}

WINDOW_TEST_MAIN(FmMainPlayTest)

#include "fmmain_play_test.moc"
