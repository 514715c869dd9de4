// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The main window: its menus, toolbar and labels, the board painted on its client area, and the
// game against the machine: the person's moves from presses and keys, the machine's turns, the
// boxes, and what a screen reader is told of each.
#pragma once

#include <cstdint>

#include <QMainWindow>
#include <QStringList>

#include "BoardKeys.h"
#include "ClientArea.h"
#include "Lbrelief.h"
#include "Shape.h"
#include "engine.h"
#include "view.h"

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QToolButton;
class TFmMain;

// Where a window of `size` goes: centred on the free screen area, but never with its top-left corner,
// and so its menu bar, off that area when it is larger than the area.
QPoint WindowPlacement(const QSize &size, const QRect &available);

class TFmMain : public QMainWindow, public EngineView {
    Q_OBJECT

public:
    explicit TFmMain(QWidget *parent = nullptr);
    ~TFmMain() override;

    // False when the transposition table could not be allocated: the window is not usable and the
    // program ends with status 1.
    bool TableCreated() const { return tableCreated; }

    // Components, each with its name as objectName.
    QMenuBar *MainMenu1;
    QMenu *Fichier1;
    QAction *Quitter1;
    QFrame *Panel1;  // the toolbar
    QLabel *Panel2;  // the status panel, whose caption is the version notice
    QLabel *LblCoup;
    QLabel *Label2;
    QLabel *LblVariante;
    QMenu *Nouvellepartie1;
    QAction *aveclesNoirs1;     // "Joueur / Machine"
    QAction *aveclesBlancs1;    // "Machine / Joueur"
    QToolButton *SpeedButton3;  // SpeedButton3, 4, 9 and 10 are kept hidden, with no command
    QToolButton *SpeedButton4;
    QToolButton *SpeedButton9;
    QToolButton *SpeedButton10;
    QLabel *Label3;
    QLabel *Lbl_hash;
    QLabel *Label1;
    QLabel *Label4;
    QLabel *Label5;
    QMenu *Niveau1;
    QAction *N1sec1;
    QAction *N2sec1;
    QAction *N5sec1;
    QAction *N10sec1;
    QAction *N20sec1;
    QAction *N30sec1;
    QAction *N1min1;
    TShape *Shape1;
    TShape *Shape2;
    QLabel *LblRouge;
    QLabel *LblJaune;
    QToolButton *SpeedButton1;  // new game with the sides swapped
    TLabelRelief *LabelRelief1;
    QLabel *Label6;
    TClientArea *client = nullptr;

    // Handlers.
    void Quitter1Click();
    void FormPaint(QPainter &painter);  // the board as the engine shows it, never a stone it only tries
    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void FormCreate();
    void aveclesNoirs1Click();
    void aveclesBlancs1Click();
    void choix_niveau(QAction *sender);
    void SpeedButton1Click();

    TEngine engine{};

    // EngineView.
    void RepaintBoard() override;  // paints before it returns
    void PostNotification(int code) override;
    void SetVariationText(const char *text) override;
    void ProcessPendingEvents() override;
    void ProcessEventsDuringSearch() override;
    void SetStatisticsTexts(const char *hashText, const char *nodesText, const char *hitsText,
                            const char *speedText) override;

    // The application-wide hook: consumes the three notifications, whatever object they were posted
    // to, and lets every other event through.
    bool HandleAppMessage(QEvent *message);

    // Shows `text` in a message box; during a think, once the think has returned; once the window
    // is closing, never.
    void ShowMessageWhenIdle(const QString &text, const QString &spoken = QString());

    std::int32_t personPlaysRed = 1;
    QAction *checkedLevelItem = nullptr;

    bool Thinking() const { return thinking; }
    bool MachineTurnPending() const { return machineTurnPending; }
    // From the person's stone to the machine's: the turn on its way, then the think.
    bool MachineBusy() const { return thinking || machineTurnPending; }

    // Where the held-key guard learns which presses without their time were repeats; none, no
    // such press is one.
    void UseKeyRepeats(const TKeyRepeatSource *source) { heldKeys.UseRepeatSource(source); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;  // a new palette: the texts' colours chosen again
    // The board's keys, from the board or the window: the keys 1 to 7 play like a press over their
    // column, Left and Right move the chosen column, and Return and Space play it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildLayout();
    void ColourTexts();   // each text readable on the window's colour
    void AddShortcuts();  // Ctrl+Q, Alt+F4, Ctrl+N and F10
    QLabel *AddLabel(QWidget *parent, const char *name, int left, int top, int width, int height,
                     const QString &caption = QString());
    QToolButton *AddSpeedButton(const char *name, int left, int top, int width, int height, const char *glyph,
                                const QString &hint);
    QAction *AddLevel(const char *name, int seconds, const QString &caption);
    void StartGame(std::uint8_t person);  // a new game with the person playing `person`
    void PlayColumn(int column);          // the person's move, from a press or a key
    void MoveChosenColumn(int step);
    void MoveChosenRow(int step);  // 0, the column itself, to 6, its top cell
    void TellNewGame();
    void TellMachineStone(int column);
    void TellStone(int cell, std::uint8_t colour, const QString &sentence);
    void NameLegend();
    // Tells a screen reader where it is back from the submenu, and gives the board the keyboard
    // back when the last menu closes.
    void LeaveMenuBar(QObject *watched, QEvent *event);
    // Orca read a digit's new column 0.45 s after the key when the think started at once.
    static constexpr int THINK_START_DELAY_MS = 200;
    std::uint8_t PersonColour() const { return personPlaysRed != 0 ? RED : YELLOW; }
    void ShowMessage(const QString &text, const QString &spoken = QString());
    void ShowDeferredMessages();
    void MachineTurn();
    template <class Think>
    void RunThink(Think think);
    void UpdateCommands();

    bool tableCreated = false;
    int personColumn = -1;  // the person's last stone in this game: the machine's is a reply to it
    QString endSpoken;      // how the game ended, with where the four stands, read in the winner's box
    bool thinking = false;
    bool machineTurnPending = false;  // UM_MACHINE_TURN posted and not yet taken by the hook
    bool closing = false;             // from the close on, nothing more is announced or started
    struct TDeferredMessage {
        QString text, spoken;
    };
    QList<TDeferredMessage> deferredMessages;  // boxes held back while a think runs
    THeldKeys heldKeys;                        // a play key held down plays once
};
