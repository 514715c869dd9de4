// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The embossed label: its five outputs, its setters' repaints, and what it leaves on its parent.
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include "Lbrelief.h"

namespace {

// A paint device that draws nothing and writes down each text output with its pen colour.
class RecordingEngine : public QPaintEngine {
public:
    // What one drawTextItem() call received; the colour is the pen in force at that moment, since
    // the text item carries none itself.
    struct Output {
        QPointF baseline;
        QColor colour;
        QString text;
    };
    QList<Output> outputs;

    // AllFeatures tells QPainter that nothing needs emulating, so the text comes straight to
    // drawTextItem().
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &changed) override
    {
        // QPainter reports only the parts of its state that changed, and pen() is meaningful only
        // under its own flag. The last pen is therefore kept for the text outputs that follow.
        if (changed.state() & QPaintEngine::DirtyPen) {
            pen = changed.pen();
        }
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        outputs.append({p, pen.color(), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    QPen pen;
};

class RecordingDevice : public QPaintDevice {
public:
    // Mutable because paintEngine() is const, yet must hand out a pointer through which the
    // painter changes the engine.
    mutable RecordingEngine engine;
    QPaintEngine *paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // The fixed 96 dpi makes the font's pixel size independent of the screen: 12 points give
        // 12 * 96 / 72 = 16 pixels.
        switch (metric) {
        case PdmWidth:
            return 132;
        case PdmHeight:
            return 22;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is a fixed-point number, so the bare scale factor stands for a
            // ratio of 1, in agreement with the case above.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// Paints the label into a new recording device, so the list starts empty at each call and holds
// the outputs of a single Paint(). The label needs neither a parent nor a visible window. The
// painter ends before the device goes out of scope, and the list is returned by value.
QList<RecordingEngine::Output> PaintOnce(const TLabelRelief &label)
{
    RecordingDevice device;
    QPainter painter(&device);
    label.Paint(painter);
    painter.end();
    return device.engine.outputs;
}

// Counts the label's paint events.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False lets the event go on to the label, which still paints itself; the filter only
        // counts.
        return false;
    }
};

const QColor WHITE(255, 255, 255);
const QColor GREY(128, 128, 128);
const QColor SILVER(192, 192, 192);
const QColor PARENT(30, 90, 40);

// A 200 x 60 parent painted in PARENT, to show what the label lets through.
void FillWithParentColour(QWidget &parent)
{
    // Without the auto-fill, a child's transparent parts would not be sure to show the palette's
    // Window colour, which the pixel tests compare with.
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, PARENT);
    parent.setPalette(palette);
    parent.resize(200, 60);
}

}  // namespace

// Each test makes its own label, so none depends on the state another leaves. A slot whose name
// ends in _data fills the table of rows for the slot of the same name, which then runs once for
// each row.
class LbreliefTest : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void fiveOutputs_data();
    void fiveOutputs();
    void fontColourKeptAfterPaint();
    void emptyTextDrawsNothing();
    void settersRepaint_data();
    void settersRepaint();
    void newTextDoesNotSmearTheOld();
};

// The later tests lean on these values: settersRepaint() takes relief as the starting mode, and
// fiveOutputs() expects the default colours without setting them.
void LbreliefTest::defaults()
{
    TLabelRelief label;
    QCOMPARE(label.size(), QSize(120, 16));
    QCOMPARE(label.get_texte(), QStringLiteral("LabelRelief"));
    QCOMPARE(label.get_enfonce(), relief);
    QCOMPARE(label.rlcolor_haut(), WHITE);
    QCOMPARE(label.rlcolor_bas(), GREY);
    const TFonte &font = label.get_fonte();
    QCOMPARE(font.font.family(), QStringLiteral("Arial"));
    QCOMPARE(font.font.pointSize(), 12);
    QVERIFY(font.font.bold());
    QVERIFY(font.font.italic());
    QCOMPARE(font.color, SILVER);
}

void LbreliefTest::fiveOutputs_data()
{
    // The mode travels as an int and is cast back to EnumRelief in the test.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QColor>>("colours");
    // The outputs are at (0, 0), (0, 1), (2, 2), (2, 1) and (1, 1), in this order.
    QTest::newRow("relief") << int(relief) << QList<QColor>{WHITE, WHITE, GREY, GREY, SILVER};
    // Against relief, the first two outputs turn grey and the third white; the fourth is grey in
    // both modes, and the last keeps the font's colour.
    QTest::newRow("creux") << int(creux) << QList<QColor>{GREY, GREY, WHITE, GREY, SILVER};
}

void LbreliefTest::fiveOutputs()
{
    QFETCH(int, mode);
    QFETCH(QList<QColor>, colours);
    TLabelRelief label;
    label.set_texte(QStringLiteral("Tavello"));
    label.set_enfonce(EnumRelief(mode));

    const QList<RecordingEngine::Output> outputs = PaintOnce(label);
    // A failed QCOMPARE leaves the test, so this check also guards the indexing below.
    QCOMPARE(outputs.size(), 5);
    const QList<QPoint> offsets{{0, 0}, {0, 1}, {2, 2}, {2, 1}, {1, 1}};
    // Every output is one line placed by its top-left corner: the first baseline is the font's ascent.
    const qreal ascent = outputs[0].baseline.y();
    // The ascent is read from the first output itself, so the loop alone would accept a baseline
    // at 0. This bound proves that the text hangs below its given point.
    QVERIFY(ascent > 10);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(outputs[i].text, QStringLiteral("Tavello"));
        // With an ascent of 15, for instance, the baselines are (0, 15), (0, 16), (2, 17), (2, 16)
        // and (1, 16).
        QCOMPARE(outputs[i].baseline, QPointF(offsets[i].x(), offsets[i].y() + ascent));
        QCOMPARE(outputs[i].colour, colours[i]);
    }
}

void LbreliefTest::fontColourKeptAfterPaint()
{
    TLabelRelief label;
    label.set_enfonce(creux);
    // Two paints of the same label: a shadow colour left in the font by the first would show in
    // get_fonte() or in the second's outputs.
    QList<RecordingEngine::Output> first = PaintOnce(label);
    QList<RecordingEngine::Output> second = PaintOnce(label);
    QCOMPARE(label.get_fonte().color, SILVER);
    QCOMPARE(second.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(second[i].colour, first[i].colour);
    }
    QCOMPARE(second[4].colour, SILVER);
}

void LbreliefTest::emptyTextDrawsNothing()
{
    QWidget parent;
    FillWithParentColour(parent);
    // The parent owns the label and deletes it when the test ends, on an early return too.
    auto *label = new TLabelRelief(&parent);
    label->move(10, 10);
    label->set_texte(QString());
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // The grab includes the parent's background behind the label, so a pixel the label leaves
    // alone reads as PARENT.
    const QImage image = label->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(image.pixelColor(x, y), PARENT);
        }
    }
}

void LbreliefTest::settersRepaint_data()
{
    // Only setting the mode already in force is expected to skip the repaint; the other setters
    // paint once even when the value is unchanged.
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("paints");
    QTest::newRow("set_texte, same text") << "texte" << 1;
    QTest::newRow("set_fonte") << "fonte" << 1;
    QTest::newRow("set_rlcolor_haut, same colour") << "haut" << 1;
    QTest::newRow("set_rlcolor_bas, same colour") << "bas" << 1;
    QTest::newRow("set_enfonce, same mode") << "same mode" << 0;
    QTest::newRow("set_enfonce, other mode") << "other mode" << 1;
}

void LbreliefTest::settersRepaint()
{
    QFETCH(QString, setter);
    QFETCH(int, paints);
    QWidget parent;
    parent.resize(200, 60);
    auto *label = new TLabelRelief(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Paints still pending from the window's opening are done here, before the counter is
    // installed, so that they are not counted as the setter's.
    QCoreApplication::processEvents();
    PaintCounter counter;
    label->installEventFilter(&counter);

    if (setter == "texte") {
        label->set_texte(label->get_texte());
    } else if (setter == "fonte") {
        label->set_fonte(label->get_fonte());
    } else if (setter == "haut") {
        label->set_rlcolor_haut(label->rlcolor_haut());
    } else if (setter == "bas") {
        label->set_rlcolor_bas(label->rlcolor_bas());
    } else if (setter == "same mode") {
        label->set_enfonce(relief);
    } else {
        label->set_enfonce(creux);
    }
    // A repaint is done before the setter returns, not deferred to the event loop.
    QCOMPARE(counter.paints, paints);
}

void LbreliefTest::newTextDoesNotSmearTheOld()
{
    QWidget parent;
    FillWithParentColour(parent);
    auto *label = new TLabelRelief(&parent);
    // The label covers x 10 to 159 and y 10 to 33, the bounds that drawnRight() scans to on the
    // right and below.
    label->setGeometry(10, 10, 150, 24);
    label->set_texte(QStringLiteral("WWWWWWW"));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCoreApplication::processEvents();

    // The window's own pixels are read because label->grab() would render the label afresh and
    // hide remains of the old text.
    auto drawnRight = [&] {
        // What was really painted into the window, right of the first character.
        const QImage image = parent.screen()->grabWindow(parent.winId()).toImage();
        int pixels = 0;
        for (int y = 10; y < 34; ++y) {
            for (int x = 40; x < 160; ++x) {
                pixels += image.pixelColor(x, y) != PARENT;
            }
        }
        return pixels;
    };
    // Proves that the long text does reach the counted area; otherwise the zero below would say
    // nothing.
    QVERIFY(drawnRight() > 100);
    label->set_texte(QStringLiteral("."));
    // No events are processed in between: the setter has to have erased the old text and painted
    // the new one by itself.
    QCOMPARE(drawnRight(), 0);
}

QTEST_MAIN(LbreliefTest)
#include "lbrelief_test.moc"
