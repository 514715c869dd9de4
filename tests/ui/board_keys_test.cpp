// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board's keys in the main window under the offscreen platform: a held key plays one stone,
// keys typed into an open menu or box play nothing, and the chosen column is marked below the
// board once the keyboard is used.
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "Application.h"
#include "FmMain_.h"
#include "XKeyRepeats.h"
#include "window_helpers.h"

namespace {

constexpr int FAST_THINK_DEPTH = 3;
// Presses of a held key, as xcb reports them during a think and after it: not as repeats.
constexpr int REPEATS = 3;
constexpr int MIDDLE_COLUMN = 3;
constexpr quint32 RETURN_SCAN_CODE = 36;  // X's
// X's event types for a key's press and release.
constexpr quint8 X_PRESS = 2;
constexpr quint8 X_RELEASE = 3;
// The board in client pixels: the column numbers' left edge, a cell's width, a row of cells.
constexpr int DIGITS_LEFT = 45;
constexpr int CELL = 50;
constexpr int CELLS_Y = 190;

// Counts the key presses that reach `window` between the person's stone and the reply.
class PressesBeforeReply : public QObject {
public:
    explicit PressesBeforeReply(const TFmMain *window) : watched(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *target, QEvent *event) override
    {
        // From the person's stone to the reply: the machine's turn is first pending, then thinking.
        if (target == watched && event->type() == QEvent::KeyPress &&
            (watched->Thinking() || watched->MachineTurnPending())) {
            ++count;
        }
        return false;
    }
    int count = 0;

private:
    const TFmMain *watched;
};

}  // namespace

class BoardKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }
    void init();
    void cleanup();

    void heldKeyPlaysOnce_data();
    void heldKeyPlaysOnce();
    void keyHeldFromAMenu();
    void heldKeyAsXRepeatsIt();
    void keysThroughAScreenReader();
    void keysWithAMenuOpen_data();
    void keysWithAMenuOpen();
    void keysWithTheMenuBarHeld();
    void keysWithABoxOpen();
    void chosenColumnMark_data();
    void chosenColumnMark();

private:
    // Key presses that the platform would send to the window's focused widget.
    void KeyPress(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyPress(w->windowHandle(), Qt::Key(key), modifiers);
    }
    // Whether column `column`'s number is drawn as selected, read from the window's pixels: the top
    // row of its number's box, and the row above it.
    bool Marked(const QImage &painted, int column) const
    {
        const QColor digit = w->palette().color(QPalette::WindowText);
        const int x = DIGITS_LEFT + CELL * column;
        const QColor box = painted.pixelColor(w->client->mapTo(w, QPoint(x, TBoard::DIGITS_TOP)));
        const QColor above = painted.pixelColor(w->client->mapTo(w, QPoint(x, TBoard::DIGITS_TOP - 1)));
        return box == digit && above == digit;
    }
    QImage Painted() const { return w->screen()->grabWindow(w->winId()).toImage(); }

    TFmMain *w = nullptr;
    TXKeyRepeats xRepeats;  // X's events as the test hands them in
};

void BoardKeysTest::init()
{
    w = new TFmMain;
    QVERIFY(w->TableCreated());
    w->engine.depthCap = FAST_THINK_DEPTH;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->client);
}

void BoardKeysTest::cleanup()
{
    delete w;
    w = nullptr;
}

void BoardKeysTest::heldKeyPlaysOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("column");
    // First pressed during the machine's think, which follows a click on `column`.
    QTest::addColumn<bool>("fromThink");
    // Let go by its release, or by the application losing the keyboard, whose release then goes to
    // another program.
    QTest::addColumn<bool>("byDeactivation");
    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << MIDDLE_COLUMN << false << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << MIDDLE_COLUMN << false << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << MIDDLE_COLUMN << false << false;
    QTest::newRow("2") << int(Qt::Key_2) << none << 1 << false << false;
    QTest::newRow("keypad 6") << int(Qt::Key_6) << keypad << 5 << false << false;
    QTest::newRow("( of a French keyboard") << int(Qt::Key_ParenLeft) << none << 4 << false << false;
    QTest::newRow("Return, pressed during the think") << int(Qt::Key_Return) << none << MIDDLE_COLUMN << true << false;
    QTest::newRow("7, pressed during the think") << int(Qt::Key_7) << none << 6 << true << false;
    QTest::newRow("Return, released in another program")
        << int(Qt::Key_Return) << none << MIDDLE_COLUMN << false << true;
}

// Held through the machine's reply, a key plays nothing more until it has been released.
void BoardKeysTest::heldKeyPlaysOnce()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, column);
    QFETCH(bool, fromThink);
    QFETCH(bool, byDeactivation);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    BoxCloser boxes;  // a full column's, were the key to play on and on
    PressesBeforeReply beforeReply(w);
    if (fromThink) {
        QTest::mouseClick(w->client, Qt::LeftButton, {}, QPoint(DIGITS_LEFT + CELL * column, CELLS_Y));
    } else {
        // Sent, so that it comes before the machine's turn is taken from the queue.
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(w->client, &press);
    }
    QCOMPARE(w->engine.cells[column + 1], RED);
    QVERIFY(w->MachineTurnPending());
    // Taken before the reply: while the machine's turn waits for its start, or at the think's pauses.
    for (int i = 0; i < REPEATS; ++i) {
        QCoreApplication::postEvent(w->client, new QKeyEvent(QEvent::KeyPress, key, mods));
    }
    QTRY_VERIFY(!w->Thinking() && !w->MachineTurnPending() && Stones(w->engine, YELLOW) == 1);
    QCOMPARE(beforeReply.count, REPEATS);
    for (int i = 0; i < REPEATS; ++i) {
        KeyPress(key, mods);
    }
    QCOMPARE(Stones(w->engine, RED), 1);
    QVERIFY(!w->MachineTurnPending());

    if (byDeactivation) {
        // As Qt tells it when the platform gives the keyboard to another program.
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &deactivate);
    } else {
        QTest::keyRelease(w->windowHandle(), Qt::Key(key), mods);
    }
    const int top = w->engine.colTop[column];
    KeyPress(key, mods);
    QCOMPARE(Stones(w->engine, RED), 2);
    QCOMPARE(w->engine.cells[top], RED);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 2);
    QCOMPARE(boxes.texts, QStringList{});
}

// While a screen reader listens to the keys, Qt hands on copies of X's events with no time: the
// window then goes by X's own events, in which a repeat's release and press have one time. The
// release of a key that closed a box may never come.
void BoardKeysTest::keysThroughAScreenReader()
{
    BoxCloser boxes;
    w->UseKeyRepeats(&xRepeats);
    auto x = [this](quint8 type, quint32 time) {
        quint8 event[32] = {type,
                            quint8(RETURN_SCAN_CODE),
                            0,
                            0,
                            quint8(time),
                            quint8(time >> 8),
                            quint8(time >> 16),
                            quint8(time >> 24)};
        xRepeats.Filter(event);
    };
    auto send = [this](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, RETURN_SCAN_CODE, 0, 0, QString(), false);
        event.setTimestamp(0);
        QCoreApplication::sendEvent(w->client, &event);
    };
    x(X_PRESS, 1000);
    send(QEvent::KeyPress);
    QCOMPARE(Stones(w->engine, RED), 1);
    QTRY_VERIFY(!w->MachineTurnPending() && !w->Thinking() && Stones(w->engine, YELLOW) == 1);
    // Held: X repeats it, and Qt does not say so.
    x(X_RELEASE, 1500);
    x(X_PRESS, 1500);
    send(QEvent::KeyRelease);
    send(QEvent::KeyPress);
    QCOMPARE(Stones(w->engine, RED), 1);
    // Released, and pressed again later.
    x(X_RELEASE, 1580);
    x(X_PRESS, 2500);
    send(QEvent::KeyRelease);
    send(QEvent::KeyPress);
    QCOMPARE(Stones(w->engine, RED), 2);
    QTRY_VERIFY(!w->MachineTurnPending() && !w->Thinking() && Stones(w->engine, YELLOW) == 2);
    // Its release lost: the next press plays all the same.
    x(X_RELEASE, 2600);
    x(X_PRESS, 3500);
    send(QEvent::KeyPress);
    QCOMPARE(Stones(w->engine, RED), 3);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 3);
    QCOMPARE(boxes.texts, QStringList{});
}

// Return chooses a level in the open menu and is held on: the menu gone, it plays nothing until
// it is released.
void BoardKeysTest::keyHeldFromAMenu()
{
    QTest::keyClick(w->windowHandle(), Qt::Key_F10);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Left);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(w->Niveau1));
    QTest::keyPress(w->Niveau1->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(w->engine.timeLimit, 1);  // "1 sec (trop facile)", the first item
    QVERIFY(QTest::qWaitForWindowActive(w));
    KeyPress(Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(Stones(w->engine, RED), 0);
    QTest::keyRelease(w->windowHandle(), Qt::Key_Return);
    KeyPress(Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(w->engine.cells[MIDDLE_COLUMN + 1], RED);
}

// X repeats a held key as a release and a press at the same time; Qt reports them as repeats only
// when the press has come in by the release, and as a plain release and press otherwise.
void BoardKeysTest::heldKeyAsXRepeatsIt()
{
    BoxCloser boxes;
    auto send = [this](QEvent::Type type, quint64 time, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, RETURN_SCAN_CODE, 0, 0, QString(), autoRepeat);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(w->client, &event);
    };
    send(QEvent::KeyPress, 1000, false);
    QCOMPARE(Stones(w->engine, RED), 1);
    QTRY_VERIFY(!w->MachineTurnPending() && !w->Thinking() && Stones(w->engine, YELLOW) == 1);
    send(QEvent::KeyRelease, 1500, true);
    send(QEvent::KeyPress, 1500, true);
    send(QEvent::KeyRelease, 1540, false);
    send(QEvent::KeyPress, 1540, false);
    QCOMPARE(Stones(w->engine, RED), 1);
    QVERIFY(!w->MachineTurnPending());
    // Released, and pressed again later.
    send(QEvent::KeyRelease, 1580, false);
    send(QEvent::KeyPress, 2500, false);
    QCOMPARE(Stones(w->engine, RED), 2);
    QTRY_COMPARE(Stones(w->engine, YELLOW), 2);
    QCOMPARE(boxes.texts, QStringList{});
}

void BoardKeysTest::keysWithAMenuOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int none = Qt::NoModifier;
    // The keys a menu has no use for, which it passes on to the window.
    QTest::newRow("4") << int(Qt::Key_4) << none;
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier);
    QTest::newRow("é of a French keyboard") << int(Qt::Key_Eacute) << none;
    QTest::newRow("Shift+1") << int(Qt::Key_1) << int(Qt::ShiftModifier);
    // And Left, which goes to the next menu.
    QTest::newRow("Left") << int(Qt::Key_Left) << none;
}

void BoardKeysTest::keysWithAMenuOpen()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QTest::keyClick(w->windowHandle(), Qt::Key_F10);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    QCOMPARE(Stones(w->engine, RED), 0);
    QVERIFY(!w->MachineTurnPending());
    QCOMPARE(w->client->board.ChosenColumn(), MIDDLE_COLUMN);
    w->RepaintBoard();
    QVERIFY(!Marked(Painted(), MIDDLE_COLUMN));
    QVERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // One Escape: the board has the keyboard back, not the menu bar, where its keys would go unheard.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->client));
    QTest::keyClick(w->windowHandle(), Qt::Key_4);
    QTRY_COMPARE(Stones(w->engine, RED), 1);
}

// The menu bar holds the keyboard, no menu open: the board's keys do nothing.
void BoardKeysTest::keysWithTheMenuBarHeld()
{
    w->MainMenu1->setFocus(Qt::ShortcutFocusReason);
    QTRY_VERIFY(w->MainMenu1->hasFocus());
    for (const int key : {Qt::Key_4, Qt::Key_Return, Qt::Key_Right}) {
        QTest::keyClick(w->windowHandle(), Qt::Key(key));
    }
    QCoreApplication::processEvents();
    QCOMPARE(Stones(w->engine, RED), 0);
    QCOMPARE(w->client->board.ChosenColumn(), MIDDLE_COLUMN);
}

// "Coup impossible" is up: the board's keys play nothing, Qt keeping them from the window.
void BoardKeysTest::keysWithABoxOpen()
{
    QCOMPARE(SetUpGamePosition(w->engine, "444444"), QString());
    int stonesWithBox = -1;
    // Fires in the box's own loop: the press below opens it before any event is handled.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        // To the box, and to the window as where a window manager left the keyboard.
        for (QWindow *target : {box->windowHandle(), w->windowHandle()}) {
            for (const int key : {Qt::Key_1, Qt::Key_7, Qt::Key_Ampersand, Qt::Key_Left, Qt::Key_Right}) {
                QTest::keyClick(target, Qt::Key(key));
            }
        }
        stonesWithBox = Stones(w->engine, RED) + Stones(w->engine, YELLOW);
        QVERIFY(box->isVisible());
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(w->client, Qt::LeftButton, {}, QPoint(DIGITS_LEFT + CELL * MIDDLE_COLUMN, CELLS_Y));
    QCOMPARE(stonesWithBox, 6);
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 6);
    QVERIFY(!w->MachineTurnPending());
    QCOMPARE(w->client->board.ChosenColumn(), MIDDLE_COLUMN);
    w->RepaintBoard();
    QVERIFY(!Marked(Painted(), MIDDLE_COLUMN));
}

void BoardKeysTest::chosenColumnMark_data()
{
    QTest::addColumn<QStringList>("inputs");  // keys, "click N" for a click on column N (1 to 7)
    QTest::addColumn<int>("marked");          // the column (0 to 6) marked after them, -1 for none
    QTest::newRow("at start") << QStringList{} << -1;
    QTest::newRow("a click: no keyboard yet") << QStringList{"click 2"} << -1;
    QTest::newRow("Right") << QStringList{"Right"} << 4;
    QTest::newRow("Left Left") << QStringList{"Left", "Left"} << 1;
    QTest::newRow("Right Right Left: the mark leaves column 6") << QStringList{"Right", "Right", "Left"} << 4;
    QTest::newRow("Left at column 1") << QStringList{"Left", "Left", "Left", "Left"} << 0;
    QTest::newRow("6, played") << QStringList{"6"} << 5;
    QTest::newRow("Return, played") << QStringList{"Return"} << MIDDLE_COLUMN;
    QTest::newRow("once shown, it follows a click") << QStringList{"Right", "click 1"} << 0;
    QTest::newRow("once shown, it stays for a new game") << QStringList{"6", "Ctrl+N"} << MIDDLE_COLUMN;
}

void BoardKeysTest::chosenColumnMark()
{
    QFETCH(QStringList, inputs);
    QFETCH(int, marked);
    const QImage start = Painted();
    for (const QString &input : inputs) {
        if (input.startsWith(QStringLiteral("click "))) {
            const int column = input.mid(6).toInt() - 1;
            QTest::mouseClick(w->client, Qt::LeftButton, {}, QPoint(DIGITS_LEFT + CELL * column, CELLS_Y));
        } else {
            const QKeySequence sequence(input);
            QTest::keySequence(w->windowHandle(), sequence);
        }
        QTRY_VERIFY(!w->Thinking() && !w->MachineTurnPending());
    }
    w->RepaintBoard();
    const QImage painted = Painted();
    for (int column = 0; column < COLUMNS; ++column) {
        QCOMPARE(Marked(painted, column), column == marked);
    }
    if (marked < 0) {
        // The picture below the board is the one drawn at start.
        const QRect digits(w->client->mapTo(w, QPoint(0, TBoard::DIGITS_TOP - 2)), QSize(w->width(), 20));
        QCOMPARE(painted.copy(digits), start.copy(digits));
    }
}

QTEST_MAIN(BoardKeysTest)

#include "board_keys_test.moc"
