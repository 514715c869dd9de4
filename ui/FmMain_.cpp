// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "FmMain_.h"

#include "Application.h"
#include "Colours.h"
#include "Contrast.h"
#include "Language.h"
#include "Sentences.h"
#include "WinningLine.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <iterator>

namespace {

const QColor BEST_LINE_BLUE(0, 0, 255);

QFont WindowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// A caption of an auto-sized label: the label takes the size of its text.
void SetAutoSizeCaption(QLabel *label, const char *text)
{
    label->setText(ShownEngineText(text));
    label->adjustSize();
}

// The column whose top has moved since `topsBefore`, or -1: the machine's stone, unless its think
// was stopped.
int ColumnPlayed(const TEngine &engine, const std::int16_t (&topsBefore)[COLUMNS])
{
    for (int column = 0; column < COLUMNS; ++column) {
        if (engine.colTop[column] != topsBefore[column]) {
            return column;
        }
    }
    return -1;
}

// The column of the machine's opening stone, the only stone on the board.
int OpeningColumn(const TEngine &engine)
{
    for (int column = 0; column < COLUMNS; ++column) {
        if (engine.colTop[column] != CellAt(column, 0)) {
            return column;
        }
    }
    return -1;
}

}  // namespace

QPoint WindowPlacement(const QSize &size, const QRect &available)
{
    const QPoint centred = available.center() - QRect(QPoint(0, 0), size).center();
    return QPoint(std::max(centred.x(), available.left()), std::max(centred.y(), available.top()));
}

TFmMain::TFmMain(QWidget *parent) : QMainWindow(parent)
{
    LoadResources();
    // The layout names the fonts of the machine it was drawn on; Liberation Sans has their metrics.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    BuildLayout();
    AddShortcuts();

    engine.view = this;
    engine.InitLineTables();
    if (!engine.CreateTable()) {
        return;
    }
    tableCreated = true;
    engine.NewGame(RED);
    // Said once the window is shown and the board has the keyboard.
    client->news.TellOnReturn(NewGameSentence(true) + QLatin1Char(' ') + KeysHintSentence());
    FormCreate();
}

TFmMain::~TFmMain()
{
    qApp->removeEventFilter(this);
    if (auto *application = qobject_cast<TApplication *>(qApp)) {
        application->SetExceptionSink({});
    }
}

QLabel *TFmMain::AddLabel(QWidget *parent, const char *name, int left, int top, int width, int height,
                          const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, width, height);
    return label;
}

QToolButton *TFmMain::AddSpeedButton(const char *name, int left, int top, int width, int height, const char *glyph,
                                     const QString &hint)
{
    auto *button = new QToolButton(Panel1);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, width, height);
    button->setAutoRaise(true);
    button->setIcon(QIcon(QLatin1String(glyph)));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    // A button without focus, as on the toolbar it imitates: Tab and Space never start a game.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAction *TFmMain::AddLevel(const char *name, int seconds, const QString &caption)
{
    QAction *item = Niveau1->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setCheckable(true);
    item->setData(seconds);  // the thinking time, in seconds
    connect(item, &QAction::triggered, this, [this, item] { choix_niveau(item); });
    return item;
}

void TFmMain::BuildLayout()
{
    setWindowTitle(QCoreApplication::translate("Window", "New Tavello / Jeu de Tavello"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tavello.xpm")));
    setFont(WindowFont());

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Menus are written in the desktop's menu font, like their popups, not in the window's.
    MainMenu1->setFont(QApplication::font());
    Fichier1 = MainMenu1->addMenu(QCoreApplication::translate("Window", "&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    Nouvellepartie1 = Fichier1->addMenu(QCoreApplication::translate("Window", "Nouvelle partie"));
    Nouvellepartie1->setObjectName(QStringLiteral("Nouvellepartie1"));
    aveclesNoirs1 = Nouvellepartie1->addAction(QCoreApplication::translate("Window", "Joueur / Machine"));
    aveclesNoirs1->setObjectName(QStringLiteral("aveclesNoirs1"));
    connect(aveclesNoirs1, &QAction::triggered, this, &TFmMain::aveclesNoirs1Click);
    aveclesBlancs1 = Nouvellepartie1->addAction(QCoreApplication::translate("Window", "Machine / Joueur"));
    aveclesBlancs1->setObjectName(QStringLiteral("aveclesBlancs1"));
    connect(aveclesBlancs1, &QAction::triggered, this, &TFmMain::aveclesBlancs1Click);
    Quitter1 = Fichier1->addAction(QCoreApplication::translate("Window", "&Quitter"));
    Quitter1->setObjectName(QStringLiteral("Quitter1"));
    connect(Quitter1, &QAction::triggered, this, &TFmMain::Quitter1Click);

    Niveau1 = MainMenu1->addMenu(QCoreApplication::translate("Window", "Niveau"));
    Niveau1->setObjectName(QStringLiteral("Niveau1"));
    N1sec1 = AddLevel("N1sec1", 1, QCoreApplication::translate("Window", "1 sec (trop facile)"));
    N2sec1 = AddLevel("N2sec1", 2, QCoreApplication::translate("Window", "2 sec (facile)"));
    N5sec1 = AddLevel("N5sec1", 5, QCoreApplication::translate("Window", "5 sec (moyen)"));
    N10sec1 = AddLevel("N10sec1", 10, QCoreApplication::translate("Window", "10 sec (pas mal)"));
    N20sec1 = AddLevel("N20sec1", 20, QCoreApplication::translate("Window", "20 sec (serieux)"));
    N30sec1 = AddLevel("N30sec1", 30, QCoreApplication::translate("Window", "30 sec (bon)"));
    N1min1 = AddLevel("N1min1", 60, QCoreApplication::translate("Window", "1 min (fou)"));
    choix_niveau(N2sec1);  // the level at start
    // A popup is nameless to a screen reader otherwise; Orca puts the menu's name on its braille line.
    for (QMenu *menu : {Fichier1, Nouvellepartie1, Niveau1}) {
        menu->setAccessibleName(menu->menuAction()->iconText());
    }

    client = new TClientArea(this, engine.cells);
    client->setObjectName(QStringLiteral("client"));
    connect(client, &TClientArea::Painting, this, &TFmMain::FormPaint);
    connect(client, &TClientArea::Pressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &at) {
                FormMouseDown(button, shift, at.x(), at.y());
            });
    client->setFixedSize(489, 403);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Given to the board as soon as the window is active.
    client->setFocus();

    // The toolbar: a raised outer and a lowered inner bevel.
    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 489, 32);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    // Its children without a tooltip of their own show this one.
    Panel1->setToolTip(QCoreApplication::translate("Window", "Passer son tour"));

    SpeedButton1 = AddSpeedButton("SpeedButton1", 7, 3, 25, 25, ":/icons/nouvelle_partie.xpm",
                                  QCoreApplication::translate("Window", "Nouvelle partie"));
    SpeedButton1->setAccessibleName(QCoreApplication::translate("Window", "Nouvelle partie"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFmMain::SpeedButton1Click);

    LabelRelief1 = new TLabelRelief(Panel1);
    LabelRelief1->setObjectName(QStringLiteral("LabelRelief1"));
    LabelRelief1->setGeometry(39, 4, 132, 22);
    LabelRelief1->set_texte(QStringLiteral("Tavello"));
    TFonte title;
    title.font = QFont(QStringLiteral("Arial"));
    title.font.setPixelSize(21);
    title.font.setBold(true);
    title.font.setItalic(true);
    title.color = SILVER;
    LabelRelief1->set_fonte(title);
    LabelRelief1->set_rlcolor_haut(QColor(255, 255, 255));
    LabelRelief1->set_rlcolor_bas(QColor(128, 128, 128));
    LabelRelief1->set_enfonce(relief);

    // Buttons of a game replay that the program does not offer: built with their glyphs and
    // tooltips, hidden, connected to nothing.
    SpeedButton9 = AddSpeedButton("SpeedButton9", 86, 3, 22, 26, ":/icons/debut_partie.xpm",
                                  QCoreApplication::translate("Window", "Début de partie"));
    SpeedButton3 = AddSpeedButton("SpeedButton3", 109, 3, 22, 26, ":/icons/reculer.xpm",
                                  QCoreApplication::translate("Window", "Reculer"));
    SpeedButton4 = AddSpeedButton("SpeedButton4", 132, 3, 22, 26, ":/icons/avancer.xpm",
                                  QCoreApplication::translate("Window", "Avancer"));
    SpeedButton10 = AddSpeedButton("SpeedButton10", 154, 3, 22, 26, ":/icons/fin_partie.xpm",
                                   QCoreApplication::translate("Window", "Fin de partie"));
    for (QToolButton *hidden : {SpeedButton9, SpeedButton3, SpeedButton4, SpeedButton10}) {
        hidden->setVisible(false);
    }

    Label3 = AddLabel(Panel1, "Label3", 352, 2, 129, 27,
                      QCoreApplication::translate("Window", "À ma famille, pour les parties du dimanche soir."));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setWordWrap(true);
    Label3->setEnabled(false);

    // The status panel: the version notice after one leading space, black although disabled.
    Panel2 = AddLabel(client, "Panel2", 0, 385, 489, 18,
                      QCoreApplication::translate("Window", " Tavello version %1 - l'équipe Tavello, 2026")
                          .arg(QStringLiteral(TAVELLO_VERSION)));
    Panel2->setFrameStyle(QFrame::Box | QFrame::Raised);
    Panel2->setLineWidth(1);
    Panel2->setMidLineWidth(0);
    Panel2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel2->setEnabled(false);
    Label6 = AddLabel(Panel2, "Label6", 218, 2, 266, 13);
    Label6->setWordWrap(true);
    Label6->setEnabled(false);

    LblCoup = AddLabel(client, "LblCoup", 441, 144, 5, 13);
    {
        QFont bold = WindowFont();
        bold.setBold(true);
        LblCoup->setFont(bold);
    }

    Label2 = AddLabel(client, "Label2", 8, 368, 89, 13, QCoreApplication::translate("Window", "Meilleure variante :"));
    Label2->adjustSize();
    LblVariante = AddLabel(client, "LblVariante", 104, 368, 424, 13);

    Lbl_hash = AddLabel(client, "Lbl_hash", 376, 40, 3, 13);
    Label1 = AddLabel(client, "Label1", 376, 56, 3, 13);
    Label4 = AddLabel(client, "Label4", 376, 72, 3, 13);
    Label5 = AddLabel(client, "Label5", 376, 88, 3, 13);

    // The legend: who has red, who has yellow.
    Shape1 = new TShape(client, RED_STONE);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(388, 306, 17, 17);
    Shape1->setAccessibleName(QCoreApplication::translate("Window", "Rouge"));
    Shape2 = new TShape(client, QColor(255, 255, 128));
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(384, 325, 25, 17);
    Shape2->setAccessibleName(QCoreApplication::translate("Window", "Jaune"));
    LblRouge = AddLabel(client, "LblRouge", 411, 309, 60, 13, QCoreApplication::translate("Window", "Joueur"));
    LblJaune = AddLabel(client, "LblJaune", 411, 327, 60, 13, QCoreApplication::translate("Window", "Machine"));
    NameLegend();
    ColourTexts();

    adjustSize();
    move(WindowPlacement(size(), screen()->availableGeometry()));
}

void TFmMain::ColourTexts()
{
    // Chosen against the window's own colour, which every one of these texts stands on: the
    // design's colours on a light window, the nearest readable ones on a dark or black one.
    const QColor window = palette().color(QPalette::Active, QPalette::Window);
    for (QLabel *label : {LblCoup, LblVariante}) {
        SetTextColour(label, ReadableOn(BEST_LINE_BLUE, window));
    }
    for (QLabel *label : {LblRouge, LblJaune}) {
        SetTextColour(label, ReadableOn(Qt::black, window));
    }
    const QColor text = palette().color(QPalette::Active, QPalette::WindowText);
    for (QLabel *label : {Label2, Lbl_hash, Label1, Label4, Label5}) {
        SetTextColour(label, ReadableOn(text, window));
    }
    // The status panel is disabled, yet black rather than greyed.
    QPalette status = Panel2->palette();
    status.setColor(QPalette::Disabled, QPalette::WindowText, ReadableOn(Qt::black, window));
    Panel2->setPalette(status);
}

void TFmMain::changeEvent(QEvent *event)
{
    // The desktop's theme changed while the game runs (a dark mode turned on, say).
    if (event->type() == QEvent::PaletteChange) {
        ColourTexts();
    }
    QMainWindow::changeEvent(event);
}

void TFmMain::AddShortcuts()
{
    // On the window, not on the menu actions: Qt would print them beside the menus' texts. None
    // fires while a box is open: the box is modal.
    // Ctrl+Q, and Alt+F4, which a window manager takes for its close box but which reaches the
    // program when none runs or when an open menu holds the keyboard; application-wide, so that
    // they fire while a menu's popup is the active window. Over a menu, X's F4 reaches the window
    // only through the mend in ui/platform/ClosedMenuKeys.h.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)}) {
        auto *quit = new QShortcut(keys, this);
        quit->setContext(Qt::ApplicationShortcut);
        connect(quit, &QShortcut::activated, this, &TFmMain::Quitter1Click);
    }
    // A new game in which the person keeps the current colour; refused during a think, saying why.
    auto *newGame = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(newGame, &QShortcut::activated, this, [this] {
        if (MachineBusy()) {
            client->news.Tell(StillThinkingSentence());
            return;
        }
        StartGame(PersonColour());
    });
    // The keys, in a box read as it opens; during a think, where a box would wait, said.
    auto *keys = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(keys, &QShortcut::activated, this, [this] {
        // As one line, which Orca 43 reads in a box where it skips the lines of the text itself.
        const QString spoken = KeysText().replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (MachineBusy()) {
            client->news.Tell(spoken);
            return;
        }
        ShowMessage(KeysText(), spoken);
    });
    // Opens "Fichier" with no item chosen, unlike Alt+F: a screen reader says the menu's name, Down
    // reads the first item, and Right goes on to the next menu rather than into the submenu.
    auto *menu = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menu, &QShortcut::activated, this, [this] { MainMenu1->setActiveAction(Fichier1->menuAction()); });
}

void TFmMain::FormCreate()
{
    qApp->installEventFilter(this);
    if (auto *application = qobject_cast<TApplication *>(qApp)) {
        application->SetExceptionSink([this](const QString &message) { ShowMessageWhenIdle(message); });
    }
}

void TFmMain::Quitter1Click() { close(); }

void TFmMain::FormPaint(QPainter &painter)
{
    client->board.Paint(painter, font(), palette().color(QPalette::WindowText));
}

void TFmMain::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    const int column = TBoard::ColumnAt(QPoint(X, Y));
    if (column >= 0) {
        PlayColumn(column);
    }
}

void TFmMain::MoveChosenColumn(int step)
{
    TBoard &board = client->board;
    TBoardNews &news = client->news;
    const int column = board.ChosenColumn() + step;
    if (column < 0 || column >= COLUMNS) {
        news.Tell(EdgeSentence(board.ChosenColumn()));
        return;
    }
    board.ChooseColumn(column);
    news.Tell();
}

void TFmMain::MoveChosenRow(int step)
{
    TBoard &board = client->board;
    TBoardNews &news = client->news;
    const int row = board.ChosenRow() + step;
    if (row < 0 || row > ROWS) {
        news.Tell(ColumnEndSentence(step > 0));
        return;
    }
    board.ChooseRow(row);
    news.Tell();
}

void TFmMain::keyPressEvent(QKeyEvent *event)
{
    const TBoardKey key = BoardKeyOf(event->key(), event->modifiers());
    if (key.action == TBoardKey::None) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // A key held down through the machine's reply, or that closed "Coup impossible", must not play
    // again.
    const bool firstPress = key.Plays() && heldKeys.FirstPress(*event);
    // A menu open, or the menu bar holding the keyboard, passes on to the window the keys it has no
    // use for: they do nothing, the menu being what is read then (a box keeps its keys to itself).
    if (QApplication::activePopupWidget() != nullptr || MainMenu1->hasFocus()) {
        return;
    }
    TBoard &board = client->board;
    TBoardNews &news = client->news;
    if (key.action == TBoardKey::ReadThinking) {
        news.Tell(ThinkingReport(LblVariante->text(), Lbl_hash->text(), Label1->text(), Label4->text(), Label5->text(),
                                 thinking));
        return;
    }
    // While the machine thinks nothing is played, each play key saying why, once however long it is
    // held; the board can still be read, moving through it as at any other time.
    if (MachineBusy() && key.Plays()) {
        if (firstPress) {
            news.Tell(StillThinkingSentence());
        }
        return;
    }
    if (key.Plays() && !firstPress) {
        return;
    }
    // Over by a win, or by a full board, after which the person would still be to move.
    if (key.Plays() && (engine.humanToMove == 0 || engine.CountStones() == CELLS)) {
        news.Tell(GameOverSentence());
        return;
    }
    board.MarkChosenColumn();
    switch (key.action) {
    case TBoardKey::Left:
    case TBoardKey::Right:
        MoveChosenColumn(key.action == TBoardKey::Left ? -1 : 1);
        break;
    case TBoardKey::Up:
    case TBoardKey::Down:
        MoveChosenRow(key.action == TBoardKey::Up ? 1 : -1);
        break;
    case TBoardKey::PlayChosen:
        PlayColumn(board.ChosenColumn());
        break;
    case TBoardKey::PlayColumn:
        PlayColumn(key.column);
        break;
    case TBoardKey::ReadThinking:
    case TBoardKey::None:
        break;
    }
    client->update(TBoard::Area());  // the mark, where the column chosen now is
}

void TFmMain::PlayColumn(int column)
{
    // Until the machine has answered the person's stone, further presses (a double click's second
    // one too) are ignored, even when they reach the window before the posted machine's turn.
    if (engine.humanToMove == 0 || machineTurnPending) {
        return;
    }
    TBoard &board = client->board;
    TBoardNews &news = client->news;
    // The column played, by any means, is where Left and Right go on from.
    board.ChooseColumn(column);
    if (engine.PlayHumanMove(column) != 0) {
        // The box is read first; the column is said once it is closed.
        news.TellOnReturn(FullColumnSentence(column));
        ShowMessage(QCoreApplication::translate("Window", "Coup impossible"));
        return;
    }
    personColumn = column;
    TellStone(engine.colTop[column] - COLUMNS, PersonColour(), PersonMoveSentence(column));
}

void TFmMain::TellNewGame() { client->news.Tell(NewGameSentence(personPlaysRed != 0)); }

void TFmMain::TellMachineStone(int column)
{
    if (column < 0) {
        return;
    }
    TellStone(engine.colTop[column] - COLUMNS, OtherColour(PersonColour()),
              personColumn >= 0 ? MachineMoveSentence(column) : OpeningMoveSentence(column));
}

void TFmMain::TellStone(int cell, std::uint8_t colour, const QString &sentence)
{
    TBoardNews &news = client->news;
    // After either side's stone, the board is closed to the person only when that stone has won.
    if (engine.humanToMove == 0) {
        const TLineEnds line = LongestLineThrough(engine.cells, cell);
        // The winner's box comes next and reads it all, so nothing is said before it that it would cut off.
        endSpoken = WinSentence(colour, colour == PersonColour(), line.first, line.last);
        if (colour != PersonColour()) {
            endSpoken.prepend(MachineMoveSentence(ColumnOfCell(cell)) + QLatin1Char(' '));
        }
        news.Tell();
    } else if (engine.CountStones() == CELLS) {
        news.Tell(DrawSentence());
    } else {
        news.Tell(sentence);
    }
}

void TFmMain::NameLegend()
{
    // A screen reader reads the label alone: it says which colour it stands beside.
    LblRouge->setAccessibleName(QCoreApplication::translate("Window", "Rouge : ") + LblRouge->text());
    LblJaune->setAccessibleName(QCoreApplication::translate("Window", "Jaune : ") + LblJaune->text());
}

void TFmMain::aveclesNoirs1Click() { StartGame(RED); }

void TFmMain::aveclesBlancs1Click() { StartGame(YELLOW); }

void TFmMain::StartGame(std::uint8_t person)
{
    if (thinking) {
        return;
    }
    const bool personRed = person == RED;
    LblRouge->setText(personRed ? QCoreApplication::translate("Window", "Joueur")
                                : QCoreApplication::translate("Window", "Machine"));
    LblJaune->setText(personRed ? QCoreApplication::translate("Window", "Machine")
                                : QCoreApplication::translate("Window", "Joueur"));
    personPlaysRed = personRed ? 1 : 0;
    NameLegend();
    machineTurnPending = false;  // a turn left over from the last game never plays in this one
    // Painted at the think's first pass over pending events: the emptied board, not the last game's
    // stones for the whole opening think.
    client->update(TBoard::Area());
    client->board.ChooseColumn(TBoard::FIRST_CHOSEN_COLUMN);
    personColumn = -1;
    if (personRed) {
        engine.NewGame(RED);
        TellNewGame();
    } else {
        // Told at the opening think's first pause, once NewGame has emptied the board.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!closing) {
                    TellNewGame();
                }
            },
            Qt::QueuedConnection);
        // The machine has red: NewGame plays its first stone before it returns, without the busy cursor.
        RunThink([this] { engine.NewGame(YELLOW); });
        TellMachineStone(OpeningColumn(engine));
    }
    RepaintBoard();
    ShowDeferredMessages();
}

void TFmMain::SpeedButton1Click()
{
    if (personPlaysRed != 0) {
        aveclesBlancs1Click();
    } else {
        aveclesNoirs1Click();
    }
}

void TFmMain::choix_niveau(QAction *sender)
{
    if (checkedLevelItem != nullptr) {
        checkedLevelItem->setChecked(false);
    }
    // Also when `sender` was the checked item: Qt has just unchecked it.
    sender->setChecked(true);
    checkedLevelItem = sender;
    // A think in progress compares against the new limit from its next time test.
    engine.timeLimit = sender->data().toInt();
    // Said once the board has the keyboard back; the level set at start is not news.
    if (client != nullptr) {
        client->news.Tell(LevelSentence(sender->text()));
    }
}

void TFmMain::RepaintBoard() { client->repaint(TBoard::Area()); }

void TFmMain::PostNotification(int code)
{
    if (closing) {
        return;
    }
    if (code == UM_MACHINE_TURN) {
        machineTurnPending = true;
        UpdateCommands();
        // A screen reader's questions about the person's move are answered only between the
        // search's steps: the think waits until it has read the move.
        QTimer::singleShot(THINK_START_DELAY_MS, this,
                           [this, code] { QCoreApplication::postEvent(this, new QEvent(QEvent::Type(code))); });
        return;
    }
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(code)));
}

void TFmMain::SetVariationText(const char *text) { LblVariante->setText(ShownEngineText(text)); }

// Between iterations and inside them alike: paints, menus, tooltips, a level, the close. Presses on the
// board find humanToMove at 0, the new-game commands are disabled, and no box opens (ShowMessageWhenIdle).
void TFmMain::ProcessPendingEvents() { QCoreApplication::processEvents(); }
void TFmMain::ProcessEventsDuringSearch() { QCoreApplication::processEvents(); }

void TFmMain::SetStatisticsTexts(const char *hashText, const char *nodesText, const char *hitsText,
                                 const char *speedText)
{
    SetAutoSizeCaption(Lbl_hash, hashText);
    SetAutoSizeCaption(Label1, nodesText);
    SetAutoSizeCaption(Label4, hitsText);
    SetAutoSizeCaption(Label5, speedText);
}

bool TFmMain::HandleAppMessage(QEvent *message)
{
    switch (int(message->type())) {
    case UM_MACHINE_TURN:
        // A think never starts inside another (the hook is re-entered during a think), nor from a
        // turn left over from an earlier game, nor once the window is closing.
        if (machineTurnPending && !thinking && !closing) {
            machineTurnPending = false;
            MachineTurn();
        }
        return true;
    case UM_RED_WINS:
        ShowMessageWhenIdle(QCoreApplication::translate("Window", "Rouge gagne"), std::exchange(endSpoken, QString()));
        return true;
    case UM_YELLOW_WINS:
        ShowMessageWhenIdle(QCoreApplication::translate("Window", "Jaune gagne"), std::exchange(endSpoken, QString()));
        return true;
    default:
        return false;
    }
}

bool TFmMain::eventFilter(QObject *watched, QEvent *event)
{
    heldKeys.Note(this, watched, event);
    LeaveMenuBar(watched, event);
    return HandleAppMessage(event) || QMainWindow::eventFilter(watched, event);
}

void TFmMain::LeaveMenuBar(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == Nouvellepartie1) {
        // Back from the submenu (Left, Escape), Qt tells a screen reader nothing: the reader would
        // stay on the submenu's item, silent, and silent again when the submenu opens anew.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QApplication::activePopupWidget() == Fichier1 && Fichier1->activeAction() != nullptr) {
                    QAccessibleEvent focus(Fichier1, QAccessible::Focus);
                    focus.setChild(int(Fichier1->actions().indexOf(Fichier1->activeAction())));
                    QAccessible::updateAccessibility(&focus);
                }
            },
            Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Hide && (watched == Fichier1 || watched == Niveau1)) {
        // Escape out of the last menu leaves the menu bar holding the keyboard, where nothing is
        // read and the board's keys would act unheard: the keyboard goes back to the board.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QApplication::activePopupWidget() == nullptr && MainMenu1->hasFocus() && !closing) {
                    client->setFocus(Qt::OtherFocusReason);
                }
            },
            Qt::QueuedConnection);
    }
}

void TFmMain::closeEvent(QCloseEvent *event)
{
    closing = true;
    deferredMessages.clear();
    if (thinking) {
        // The search unwinds at its next poll and the think plays nothing; the posted quit then ends
        // the event loop as soon as the think has returned.
        engine.stopRequested = 1;
    }
    QMainWindow::closeEvent(event);
}

void TFmMain::ShowMessageWhenIdle(const QString &text, const QString &spoken)
{
    if (closing) {
        return;
    }
    if (thinking) {
        // A modal box inside a poll would hold the search until it is closed.
        deferredMessages.append({text, spoken});
        return;
    }
    ShowMessage(text, spoken);
}

void TFmMain::ShowMessage(const QString &text, const QString &spoken)
{
    ShowMessageBox(this, text, spoken);
    // The board has the keyboard again, also where no window manager hands the activation back.
    if (!closing && isVisible()) {
        activateWindow();
        client->setFocus();
    }
}

void TFmMain::ShowDeferredMessages()
{
    while (!deferredMessages.isEmpty() && !closing) {
        const TDeferredMessage message = deferredMessages.takeFirst();
        ShowMessage(message.text, message.spoken);
    }
}

void TFmMain::MachineTurn()
{
    std::int16_t topsBefore[COLUMNS];
    std::copy(std::begin(engine.colTop), std::end(engine.colTop), topsBefore);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunThink([this] { engine.ThinkAndPlay(engine.machineColor); });
    QApplication::restoreOverrideCursor();
    TellMachineStone(ColumnPlayed(engine, topsBefore));
    ShowDeferredMessages();
}

template <class Think>
void TFmMain::RunThink(Think think)
{
    thinking = true;
    UpdateCommands();
    think();
    thinking = false;
    UpdateCommands();
}

void TFmMain::UpdateCommands()
{
    // A new game must not reset the board under the search, nor drop the machine's turn on its way.
    const bool idle = !MachineBusy();
    aveclesNoirs1->setEnabled(idle);
    aveclesBlancs1->setEnabled(idle);
    SpeedButton1->setEnabled(idle);
}
