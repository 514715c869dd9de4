// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The main window's menus under the offscreen platform: the new games and their sides, the
// toolbar's button, the levels, and the commands during a think.
#include <QtTest>

#include "window_fixture.h"

class FmMainMenusTest : public WindowTest {
    Q_OBJECT

private slots:
    void menus();
    void machineJoueur();
    void newGameBoardShownDuringOpeningThink_data();
    void newGameBoardShownDuringOpeningThink();
    void speedButtonAlternatesSides();
    void levels_data();
    void levels();
    void commandsDisabledDuringRealThink();
    void levelChosenDuringThinkEndsIt();
    void altAloneOpensNothing();
};

// The sizes are compared before the lists are indexed: a failed QCOMPARE returns, so a missing
// entry is reported and not read out of range. An ampersand in a text marks the mnemonic letter
// and is part of what text() returns.
void FmMainMenusTest::menus()
{
    const QList<QAction *> top = w->MainMenu1->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top[0]->text(), QStringLiteral("&Fichier"));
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
    // Searches the whole tree below the window, submenus included. Qt shows what follows a tab in
    // an action's text in the shortcut column, so a tab counts too. Gathering the texts lets one
    // failure name all the offenders.
    for (QAction *action : w->findChildren<QAction *>()) {
        if (!action->shortcut().isEmpty() || action->text().contains(QLatin1Char('\t'))) {
            withShortcut << action->text();
        }
    }
    QCOMPARE(withShortcut, QStringList{});
    QCOMPARE(w->N1min1->text(), QStringLiteral("1 min (fou)"));

    // Object names must lead to the same objects as the members, as other tests look widgets and
    // actions up by name.
    QCOMPARE(w->findChild<QMenu *>(QStringLiteral("Fichier1")), w->Fichier1);
    QCOMPARE(w->findChild<QMenu *>(QStringLiteral("Niveau1")), w->Niveau1);
    QCOMPARE(w->findChild<QMenuBar *>(QStringLiteral("MainMenu1")), w->MainMenu1);
}

void FmMainMenusTest::machineJoueur()
{
    w->aveclesBlancs1->trigger();
    // No waiting here: the machine's first stone must be on the board when trigger returns.
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(Stones(w->engine, YELLOW), 0);
    QCOMPARE(w->LblRouge->text(), QStringLiteral("Machine"));
    QCOMPARE(w->LblJaune->text(), QStringLiteral("Joueur"));
    QCOMPARE(w->personPlaysRed, 0);
    QCOMPARE(w->engine.humanToMove, 1);
    QVERIFY(!w->Thinking());
    // The opening think ran inside the command, without the busy cursor, and is painted.
    int redCell = 0;
    // The first stone falls to the bottom row, cells 1 to COLUMNS. For cell 4 the pixel looked at
    // below is x = 45 + 50 * 3 = 195.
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

void FmMainMenusTest::newGameBoardShownDuringOpeningThink_data()
{
    QTest::addColumn<QString>("command");
    QTest::addRow("Machine / Joueur") << "Machine / Joueur";
    QTest::addRow("the toolbar's button") << "button";
    QTest::addRow("Ctrl+N, the person keeping yellow") << "Ctrl+N";
}

// The last game's stones leave the screen as the machine's opening think starts, not when it ends.
void FmMainMenusTest::newGameBoardShownDuringOpeningThink()
{
    QFETCH(QString, command);
    const QRect board(w->client->mapTo(w, BOARD_AREA.topLeft()), BOARD_AREA.size());
    const QImage emptyBoard = Painted().copy(board);
    if (command == QStringLiteral("Ctrl+N")) {
        // Ctrl+N keeps the sides as they are, so the person has to hold yellow first. The key also
        // needs an active window.
        w->aveclesBlancs1->trigger();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // A game with stones of both colours.
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    // When the person has yellow, the stone just pressed already meets the count, so the pending
    // turn must be awaited as well. Otherwise the new game could start before the machine had
    // replied.
    QTRY_VERIFY(!w->MachineTurnPending() && !w->Thinking() && Stones(w->engine, YELLOW) >= 1);
    // Without visible stones here, the comparison with the empty board at the end would prove
    // nothing.
    QVERIFY(Painted().copy(board) != emptyBoard);

    // Set only after the game above, so that its replies do not run with this cap.
    w->engine.depthCap = LONG_THINK_DEPTH;
    QImage shown;
    // A value no count of stones can give, so it cannot pass for a result of the callback.
    int stonesShown = -1;
    // Well into the think, after its first pauses: what the screen has is what was painted then.
    AtMidIteration(LONG_THINK_DEPTH, [&] {
        shown = Painted().copy(board);
        stonesShown = Stones(w->engine, RED) + Stones(w->engine, YELLOW);
        // Closing the window ends the long think, which the checks at the end rely on.
        w->close();
    });
    if (command == QStringLiteral("button")) {
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    } else if (command == QStringLiteral("Ctrl+N")) {
        QTest::keyClick(w->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    } else {
        w->aveclesBlancs1->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isNull() && !w->Thinking(), 60000);
    QCOMPARE(stonesShown, 0);
    // QImage treats images of different formats as unequal even when their pixels look the same,
    // hence the conversion.
    QCOMPARE(shown.convertToFormat(emptyBoard.format()), emptyBoard);
    QCOMPARE(w->personPlaysRed, 0);
    QVERIFY(!w->isVisible());
    // The abandoned think must not leave a stone behind.
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);
}

// Three clicks give the person yellow, red and yellow again. When the machine has red it opens at
// once, so one stone is expected; when the person has it, the board stays empty. The pixel checked
// after the second click is cell 4, where the first game's red stone lay.
void FmMainMenusTest::speedButtonAlternatesSides()
{
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    QTRY_COMPARE(w->engine.humanToMove, 1);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 1);

    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QCOMPARE(w->personPlaysRed, 0);
    QCOMPARE(w->LblRouge->text(), QStringLiteral("Machine"));
    QCOMPARE(w->LblJaune->text(), QStringLiteral("Joueur"));
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(Stones(w->engine, YELLOW), 0);

    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QCOMPARE(w->personPlaysRed, 1);
    QCOMPARE(w->LblRouge->text(), QStringLiteral("Joueur"));
    QCOMPARE(w->LblJaune->text(), QStringLiteral("Machine"));
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);
    QCOMPARE(PaintedAt(Painted(), 45 + 50 * 3, 315), BACKGROUND);

    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    QCOMPARE(w->personPlaysRed, 0);
}

void FmMainMenusTest::levels_data()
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

// The seconds are checked both in the action's data and, after the trigger, in the engine's limit.
// Triggering a lone checkable action twice would uncheck it, so the second round also tests that
// one level remains checked.
void FmMainMenusTest::levels()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, seconds);
    auto *item = w->findChild<QAction *>(name);
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->data().toInt(), seconds);
    QVERIFY(w->Niveau1->actions().contains(item));

    for (int times = 0; times < 2; ++times) {  // choosing the checked item again keeps it checked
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

// A timer samples the commands while the machine thinks and tries each of them. The checks after
// the think then show that none had any effect: one red stone in cell 4, and the person still has
// red.
void FmMainMenusTest::commandsDisabledDuringRealThink()
{
    w->engine.depthCap = 0;
    w->N1sec1->trigger();
    struct Sample {
        bool noirs, blancs, button, level, waitCursor;
    };
    QList<Sample> samples;
    QTimer sampler;
    // With an interval of 0 the timer fires whenever events are processed, including during the
    // think's pauses. Ticks outside a think are skipped.
    sampler.setInterval(0);
    connect(&sampler, &QTimer::timeout, this, [&] {
        if (w->Thinking()) {
            // The sample is taken before the triggers below, so it shows the state the think
            // itself has set.
            samples.append({w->aveclesNoirs1->isEnabled(), w->aveclesBlancs1->isEnabled(), w->SpeedButton1->isEnabled(),
                            w->N5sec1->isEnabled(),
                            QApplication::overrideCursor() != nullptr &&
                                QApplication::overrideCursor()->shape() == Qt::WaitCursor});
            // Neither a side choice nor the button starts a game under the search.
            w->aveclesNoirs1->trigger();
            w->aveclesBlancs1->trigger();
            QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        }
    });
    sampler.start();

    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    QTRY_VERIFY_WITH_TIMEOUT(Stones(w->engine, YELLOW) == 1, 20000);
    sampler.stop();

    // Without a single sample the loop below would pass without checking anything.
    QVERIFY(!samples.isEmpty());
    for (const Sample &s : samples) {
        QVERIFY(!s.noirs && !s.blancs && !s.button);
        // Levels stay open during a think, unlike the commands that start a game.
        QVERIFY(s.level);
        QVERIFY(s.waitCursor);
    }
    QCOMPARE(w->engine.cells[4], RED);
    QCOMPARE(Stones(w->engine, RED), 1);
    QCOMPARE(w->personPlaysRed, 1);
    QVERIFY(w->aveclesNoirs1->isEnabled() && w->aveclesBlancs1->isEnabled() && w->SpeedButton1->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(w->Label5->text().startsWith(QStringLiteral("Vitesse: ")));
    qInfo("a 1-second think: %s, %s", qPrintable(w->LblVariante->text().section(' ', 0, 1)),
          qPrintable(w->Label1->text()));
}

// The wait of 20 seconds is the proof: a think that kept its first limit of 60 would not have
// placed the yellow stone by then.
void FmMainMenusTest::levelChosenDuringThinkEndsIt()
{
    w->engine.depthCap = 0;
    w->N1min1->trigger();
    // At the think's first pause, the person chooses the shortest level.
    AtFirstPause([this] { w->N1sec1->trigger(); });
    Press(ColumnCentre(3).x(), ColumnCentre(3).y());
    // Well before the minute is up.
    QTRY_VERIFY_WITH_TIMEOUT(Stones(w->engine, YELLOW) == 1, 20000);
    QCOMPARE(w->engine.timeLimit, 1);
    QCOMPARE(w->checkedLevelItem, w->N1sec1);
}

// Alt alone leaves the keyboard on the board, where a late Alt could otherwise close the menu
// that its Alt+F has just opened; Alt+F and F10 open "Fichier" as ever.
void FmMainMenusTest::altAloneOpensNothing()
{
    QTest::keyClick(w->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::processEvents();
    QVERIFY(!w->MainMenu1->hasFocus());
    QVERIFY(w->client->hasFocus());
    // Alt+F on the first item; F10 on none, so that Right goes on to the next menu.
    using Opening = QPair<QKeyCombination, QAction *>;
    for (const auto &[keys, active] :
         {Opening{QKeyCombination(Qt::AltModifier, Qt::Key_F), w->Fichier1->actions().first()},
          Opening{QKeyCombination(Qt::Key_F10), nullptr}}) {
        QTest::keyClick(w->windowHandle(), keys.key(), keys.keyboardModifiers());
        QTRY_VERIFY(QApplication::activePopupWidget() == w->Fichier1);
        QCOMPARE(w->Fichier1->activeAction(), active);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr && w->client->hasFocus());
    }
}

WINDOW_TEST_MAIN(FmMainMenusTest)

#include "fmmain_menus_test.moc"
