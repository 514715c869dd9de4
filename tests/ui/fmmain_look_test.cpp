// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The main window's look under the offscreen platform: its layout, the menus' and boxes' look, the
// board's pixels at every scale and the window's place on the screen.
#include <QFrame>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

#include "window_fixture.h"

// Reads the window back in two ways, as widget properties and as painted pixels, and compares both
// with fixed figures. Qt Test calls the private slots; one with a _data companion runs once for
// each row of that table and picks up its values with QFETCH. The board tests write into the
// engine's cells, have the window paint, then look at the image. They share one grid: cells count
// from 1 at the bottom left, seven to a row and 50 pixels apart, so cell n is centred at x = 45 +
// 50 * ((n - 1) % 7), y = 315 - 50 * ((n - 1) / 7). Cell 10 gives (145, 265).
class FmMainLookTest : public WindowTest {
    Q_OBJECT

private slots:
    void startUp();
    void layout_data();
    void layout();
    void toolbarTooltips_data();
    void toolbarTooltips();
    void embossedTitle();
    void boardPixels_data();
    void boardPixels();
    void repaintBoardPaintsAtOnce();
    void stonesAtDevicePixelRatio_data();
    void stonesAtDevicePixelRatio();
    void windowPlacement_data();
    void windowPlacement();
    void levelMenuLook();
    void boxLook_data();
    void boxLook();
};

// A new window must already hold a playable game: the person has red, the machine yellow, the
// two-second level is set and the board is empty. A failed QCOMPARE leaves the function, so the
// press at the end is tried only on a window that passed everything before it.
void FmMainLookTest::startUp()
{
    QCOMPARE(w->windowTitle(), QStringLiteral("New Tavello / Jeu de Tavello"));
    QCOMPARE(w->client->size(), QSize(489, 403));
    // The client area starts right below the menu bar, so its coordinates differ from the window's
    // by the bar's height.
    QCOMPARE(w->client->geometry().top(), w->menuBar()->height());
    // Equal minimum and maximum sizes are what keeps the window from being resized.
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
    // Going over the whole menu catches a second checked level as well as a missing one.
    for (QAction *item : w->Niveau1->actions()) {
        QCOMPARE(item->isChecked(), item == w->N2sec1);
    }
    QCOMPARE(Stones(w->engine, RED) + Stones(w->engine, YELLOW), 0);

    // The board takes a press at once.
    Press(45, 315);
    QCOMPARE(w->engine.cells[1], RED);
    QCOMPARE(PaintedAt(Painted(), 45, 315), RED_STONE);
}

// Geometries are relative to the parent named in the row, not to the window. For Panel2, 385 + 18
// = 403, so it ends exactly at the client's lower edge.
void FmMainLookTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");  // caption or tooltip

    QTest::newRow("Panel1") << "Panel1"
                            << "client" << QRect(0, 0, 489, 32) << true << "Passer son tour";
    QTest::newRow("Panel2") << "Panel2"
                            << "client" << QRect(0, 385, 489, 18) << true
                            << " Tavello version 1.0 - l'équipe Tavello, 2026";
    QTest::newRow("SpeedButton1") << "SpeedButton1"
                                  << "Panel1" << QRect(7, 3, 25, 25) << true << "Nouvelle partie";
    QTest::newRow("LabelRelief1") << "LabelRelief1"
                                  << "Panel1" << QRect(39, 4, 132, 22) << true << "Tavello";
    // This button covers x 86 to 107, inside the title's 39 to 170. The hidden buttons share the
    // title's place, so showing one would put two widgets on the same pixels.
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
    // 104 + 424 = 528 runs past the client's width of 489. Qt clips a child to its parent, so the
    // last 39 pixels of this label cannot show.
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

// What the text column is compared with depends on the widget's class: a label's caption, the
// embossed title's own text, or else the tooltip. An empty text is a real expectation for a label,
// which must then be empty, but for a widget checked by its tooltip it skips the comparison.
void FmMainLookTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(QString, text);

    auto *widget = w->findChild<QWidget *>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    QCOMPARE(widget->geometry(), geometry);
    // isVisible is true only when the ancestors are shown too, so this also needs the window
    // itself to be shown.
    QCOMPARE(widget->isVisible(), visible);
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
            // A game started from the toolbar in this state would give the person yellow and let
            // the machine open with a red stone, so both checks would notice it.
            QCOMPARE(w->personPlaysRed, 1);
            QCOMPARE(Stones(w->engine, RED), 0);
        }
    }
}

void FmMainLookTest::toolbarTooltips_data()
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

// Sends the help event straight to the widget instead of hovering and waiting. QWidget ignores
// that event when it has no tooltip, and QApplication then offers it to the parent: this is how
// the title and the dedication come to show the toolbar's text.
void FmMainLookTest::toolbarTooltips()
{
    QFETCH(QString, name);
    QFETCH(QString, tooltip);
    auto *widget = w->Panel1->findChild<QWidget *>(name);
    QVERIFY(widget != nullptr);
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    QTRY_COMPARE(QToolTip::text(), tooltip);
    QToolTip::hideText();
}

void FmMainLookTest::embossedTitle()
{
    TLabelRelief *title = w->LabelRelief1;
    QCOMPARE(title->get_enfonce(), relief);
    QCOMPARE(title->rlcolor_haut(), QColor(255, 255, 255));
    QCOMPARE(title->rlcolor_bas(), QColor(128, 128, 128));
    QCOMPARE(title->get_fonte().color, SILVER);
    // QFontInfo reports the font that is really used after matching, so this checks the drawn size
    // and not just the requested one.
    QCOMPARE(QFontInfo(title->get_fonte().font).pixelSize(), 21);
    QVERIFY(title->get_fonte().font.bold());
    QVERIFY(title->get_fonte().font.italic());

    // Drawn over the toolbar's own colour: highlight, shadow and the silver text all show.
    const QImage image = Painted();
    const QPoint origin = title->mapTo(w, QPoint(0, 0));
    // x 200 falls on bare toolbar, between the title, which ends at 170, and the dedication, which
    // starts at 352.
    const QColor toolbar = image.pixelColor(w->Panel1->mapTo(w, QPoint(200, 15)));
    int white = 0, grey = 0, silver = 0, other = 0;
    for (int y = 0; y < title->height(); ++y) {
        for (int x = 0; x < title->width(); ++x) {
            const QColor c = image.pixelColor(origin + QPoint(x, y));
            // Each comparison adds 0 or 1. Only exact matches count, so pixels blended at the
            // edges of the letters belong to none of the three colours.
            white += c == QColor(255, 255, 255);
            grey += c == QColor(128, 128, 128);
            silver += c == SILVER;
            other += c != toolbar && c != QColor(255, 255, 255) && c != QColor(128, 128, 128) && c != SILVER;
        }
    }
    // The thresholds are low on purpose of staying independent of the exact letter shapes: they
    // ask that each colour be present, not for a precise count.
    QVERIFY2(white > 20 && grey > 20 && silver > 50,
             qPrintable(QStringLiteral("white %1 grey %2 silver %3").arg(white).arg(grey).arg(silver)));
    Q_UNUSED(other);
}

// The board spans x 20 to 369 and y 40 to 339, which is 7 * 50 by 6 * 50 pixels, with the borders
// on the outermost ones. A stone's box is 44 pixels wide: for cell 1 it runs from x 23 to 66 and
// from y 293 to 336. Points come in pairs on either side of an edge, so a shift of one pixel fails
// a row.
void FmMainLookTest::boardPixels_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("background") << QPoint(100, 100) << BACKGROUND;
    QTest::newRow("background, inside the top-left corner") << QPoint(21, 41) << BACKGROUND;
    QTest::newRow("background, inside the bottom-right corner") << QPoint(368, 338) << BACKGROUND;
    QTest::newRow("left border") << QPoint(20, 200) << BLACK;
    QTest::newRow("second vertical line") << QPoint(70, 200) << BLACK;
    QTest::newRow("right border") << QPoint(369, 200) << BLACK;
    QTest::newRow("top border") << QPoint(200, 40) << BLACK;
    QTest::newRow("bottom border") << QPoint(200, 339) << BLACK;
    QTest::newRow("left of the board") << QPoint(17, 200) << QColor();
    QTest::newRow("digit 1, its silver box") << QPoint(45, 346) << SILVER;
    QTest::newRow("digit 7, its silver box") << QPoint(345, 346) << SILVER;
    QTest::newRow("cell 1: red centre, bottom left") << QPoint(45, 315) << RED_STONE;
    QTest::newRow("cell 1: outline at its left edge") << QPoint(23, 315) << BLACK;
    QTest::newRow("cell 1: left of its box") << QPoint(22, 315) << BACKGROUND;
    QTest::newRow("cell 1: outline at its bottom edge") << QPoint(45, 336) << BLACK;
    QTest::newRow("cell 1: below its box") << QPoint(45, 337) << BACKGROUND;
    QTest::newRow("cell 42: yellow centre, top right") << QPoint(345, 65) << YELLOW_STONE;
    QTest::newRow("cell 42: outline at its right edge") << QPoint(366, 65) << BLACK;
    QTest::newRow("cell 42: right of its box") << QPoint(367, 65) << BACKGROUND;
    QTest::newRow("cell 10 holds code 3: yellow") << QPoint(145, 265) << YELLOW_STONE;
    QTest::newRow("empty cell 2") << QPoint(95, 315) << BACKGROUND;
}

void FmMainLookTest::boardPixels()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    w->engine.cells[1] = RED;
    w->engine.cells[42] = YELLOW;
    // The bare number 3 is stored here to check that this code is painted as a yellow stone.
    w->engine.cells[10] = 3;
    w->RepaintBoard();
    const QImage image = Painted();
    // An invalid colour stands for the window's own colour.
    const QColor expected = colour.isValid() ? colour : w->palette().color(QPalette::Window);
    QCOMPARE(PaintedAt(image, at.x(), at.y()), expected);
}

// Puts a stone in cell 4, centred at x = 45 + 50 * 3 = 195, then takes it away. The second half
// matters as much as the first: repainting an emptied cell must cover the old stone with
// background.
void FmMainLookTest::repaintBoardPaintsAtOnce()
{
    w->engine.cells[4] = YELLOW;
    w->RepaintBoard();
    QCOMPARE(PaintedAt(Painted(), 195, 315), YELLOW_STONE);
    w->engine.cells[4] = EMPTY;
    w->RepaintBoard();
    QCOMPARE(PaintedAt(Painted(), 195, 315), BACKGROUND);

    // The time of one repaint with a full board, printed for the record.
    for (int n = 1; n <= CELLS; ++n) {
        w->engine.cells[n] = n % 2 ? RED : YELLOW;
    }
    constexpr int repeats = 2000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < repeats; ++i) {
        w->RepaintBoard();
    }
    // Total nanoseconds divided by the repeats and by 1000 give microseconds for one repaint: 100
    // ms in all would print 50.0. Nothing is compared, so a slow machine cannot fail the test
    // here.
    qInfo("RepaintBoard, full board, platform %s: %.1f microseconds", qPrintable(QGuiApplication::platformName()),
          double(clock.nsecsElapsed()) / repeats / 1000);
}

void FmMainLookTest::stonesAtDevicePixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("2") << qreal(2);
    QTest::newRow("1.5") << qreal(1.5);
    QTest::newRow("1") << qreal(1);
}

// At a scale factor the stones are drawn at the screen's resolution, like the legend's circles,
// not enlarged from 44-pixel images.
void FmMainLookTest::stonesAtDevicePixelRatio()
{
    QFETCH(qreal, ratio);
    w->engine.cells[1] = RED;
    w->engine.cells[42] = YELLOW;
    w->engine.cells[9] = YELLOW;  // column 1: a column at an odd offset
    auto canvas = [&] {
        // The image is sized in device pixels, 978 x 806 at a ratio of 2. Once its ratio is set,
        // painters on it work in the window's own units.
        QImage image(QSize(489, 403) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
    };
    QImage board = canvas();
    {
        // The inner block ends this painter before the image is read.
        QPainter painter(&board);
        w->FormPaint(painter);
    }
    // Top-left corners of the stones' boxes, 22 pixels left of and above the centres: cell 9 is
    // centred at (95, 265), hence (73, 243).
    const QList<QPair<QPoint, QColor>> stones{
        {QPoint(23, 293), RED_STONE}, {QPoint(323, 43), YELLOW_STONE}, {QPoint(73, 243), YELLOW_STONE}};
    for (const auto &[box, fill] : stones) {
        QImage expected = canvas();
        QPainter painter(&expected);
        // The patch reaches x 21 to 68 for cell 1, between the grid lines at 20 and 70, so the
        // expected image needs no lines. It is also one unit wider on each side than the area
        // compared below.
        painter.fillRect(QRect(box - QPoint(2, 2), QSize(48, 48)), BACKGROUND);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(fill);
        // A 43-unit ellipse with a one-unit pen covers 44 units. Antialiasing stays off, as is
        // QPainter's default, and the outline must match pixel for pixel.
        painter.drawEllipse(QRect(box, QSize(43, 43)));
        // The painter would otherwise stay active on the image while it is being copied below.
        painter.end();
        // One unit of margin around the stone is compared as well. At 1.5 the rectangle still
        // falls on whole device pixels: (22, 292) becomes (33, 438) and 46 becomes 69.
        const QRect device(((box - QPoint(1, 1)) * ratio), QSize(46, 46) * ratio);
        QCOMPARE(board.copy(device), expected.copy(device));
    }
}

// Half of the spare room goes to each side, rounded down: (1024 - 489) / 2 = 267 and (768 - 424) /
// 2 = 172. On a second screen its origin is added, 1024 + 155 = 1179. When the height does not
// fit, 384 - 424 would put the top at -20, and the expected place is 0 instead.
void FmMainLookTest::windowPlacement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    QTest::newRow("fits: centred") << QSize(489, 424) << QRect(0, 0, 1024, 768) << QPoint(267, 172);
    QTest::newRow("fits, second screen: centred on it")
        << QSize(489, 424) << QRect(1024, 0, 800, 600) << QPoint(1179, 88);
    // 1024 x 768 at a scale factor of 2.
    QTest::newRow("too high: top on the screen") << QSize(489, 424) << QRect(0, 0, 512, 384) << QPoint(11, 0);
    // Centring would give x = -38 and y = 24 - 28 = -4. Both are held at the available area's own
    // corner, so the top is 24, under the panel, and not 0.
    QTest::newRow("too large, under a top panel") << QSize(1100, 800) << QRect(0, 24, 1024, 744) << QPoint(0, 24);
}

void FmMainLookTest::windowPlacement()
{
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(WindowPlacement(size, available), placed);
}

// Takes a picture of the open menu and counts the different colours in the strip to the left of
// each item's text. A single colour means that nothing is drawn there.
void FmMainLookTest::levelMenuLook()
{
    w->Niveau1->popup(w->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(w->Niveau1));
    const QImage menu = w->Niveau1->grab().toImage();
    w->Niveau1->hide();
    // The left part of an item, before its text, where a check box would be.
    auto marks = [&](QAction *item) {
        const QRect row = w->Niveau1->actionGeometry(item);
        // The strip's width follows the menu's font. The loops below also stay two pixels inside
        // the row, away from its edges.
        const int textLeft = QFontMetrics(w->Niveau1->font()).height() + 4;
        QList<QRgb> colours;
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
        // The items must still be checkable, otherwise the missing box would merely show that they
        // are plain actions.
        QVERIFY(item->isCheckable());
        if (item != w->N2sec1) {
            QVERIFY2(marks(item) == 1, qPrintable(item->text() + QStringLiteral(": an empty check box is drawn")));
        }
    }
}

void FmMainLookTest::boxLook_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("Coup impossible") << "full column";
    QTest::newRow("Rouge gagne") << "notification";
    QTest::newRow("an exception's message") << "exception";
}

// Brings up one box in each of three ways and holds them all to the same look. Any value of the
// row other than the first two takes the exception's path.
void FmMainLookTest::boxLook()
{
    QFETCH(QString, what);
    // Created before anything can open a box, so that it is there when one appears.
    BoxCloser boxes;
    Thrower thrower;
    if (what == QStringLiteral("full column")) {
        QCOMPARE(SetUpGamePosition(w->engine, "111111"), QString());
        // The six moves of the position fill column 1, whose centre is x 45, so this press has no
        // cell left to take.
        Press(45, 100);
    } else if (what == QStringLiteral("notification")) {
        // The event is made with new because postEvent takes ownership. It is delivered only when
        // the event loop runs, which the QTRY_COMPARE below sees to.
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(UM_RED_WINS)));
    } else {
        QCoreApplication::postEvent(&thrower, new QEvent(THROW_EVENT));
    }
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Jeu de Tavello")});
    QCOMPARE(boxes.okIcons, QList<bool>{false});
    // Offscreen has no standard icons at all: the hint is what gives the buttons theirs under X.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    // The least width follows the caption in the application's font: a caption 100 pixels wide
    // asks for a box of at least 250.
    const int least = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Jeu de Tavello")) + 150;
    QVERIFY2(boxes.widths.first() >= least, qPrintable(QStringLiteral("%1 < %2").arg(boxes.widths.first()).arg(least)));
}

WINDOW_TEST_MAIN(FmMainLookTest)

#include "fmmain_look_test.moc"
