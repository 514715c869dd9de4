// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Lbrelief.h"

#include "Colours.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

// Draws a line of text in relief and turns left-button presses into signals. The setters store a
// value and call repaint(), which paints a visible label at once: paintEvent opens a painter on
// the widget and hands it to Paint, which reads the stored text, font, colours and mode. The mouse
// handlers work apart from that and share `pressed`, which ties a release to its press.
TLabelRelief::TLabelRelief(QWidget *owner) : QWidget(owner)
{
    // No WA_OpaquePaintEvent: the parent repaints its background behind the label first, so a new
    // drawing never lands on the old one.
    resize(120, 16);
    texte = QStringLiteral("LabelRelief");
    fonte.font = QFont(QStringLiteral("Arial"));
    fonte.font.setPointSize(12);
    fonte.font.setBold(true);
    fonte.font.setItalic(true);
    fonte.color = SILVER;
    colorHaut = QColor(255, 255, 255);
    colorBas = QColor(128, 128, 128);
}

TLabelRelief::~TLabelRelief() = default;

void TLabelRelief::set_texte(const QString &text)
{
    texte = text;
    repaint();
}

QString TLabelRelief::get_texte() const { return texte; }

void TLabelRelief::set_fonte(const TFonte &font)
{
    fonte = font;
    repaint();
}

TFonte &TLabelRelief::get_fonte() { return fonte; }

void TLabelRelief::set_enfonce(EnumRelief mode)
{
    if (mode != enfonce) {
        enfonce = mode;
        repaint();
    }
}

EnumRelief TLabelRelief::get_enfonce() const { return enfonce; }

void TLabelRelief::set_rlcolor_haut(const QColor &colour)
{
    colorHaut = colour;
    repaint();
}

QColor TLabelRelief::rlcolor_haut() const { return colorHaut; }

void TLabelRelief::set_rlcolor_bas(const QColor &colour)
{
    colorBas = colour;
    repaint();
}

QColor TLabelRelief::rlcolor_bas() const { return colorBas; }

void TLabelRelief::Paint(QPainter &painter) const
{
    // Raised, the copies at x = 0 take colorHaut and the one at (2, 2) colorBas, as if lit from
    // the upper left; sunken swaps these.
    const QColor &first = enfonce == relief ? colorHaut : colorBas;
    const QColor &second = enfonce == relief ? colorBas : colorHaut;

    painter.setFont(fonte.font);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Each output is placed by its top-left corner; drawText wants the baseline.
    const int ascent = QFontMetrics(fonte.font, painter.device()).ascent();
    auto write = [&](int x, int y, const QColor &colour) {
        painter.setPen(colour);
        painter.drawText(QPoint(x, y + ascent), texte);
    };
    write(0, 0, first);
    write(0, 1, first);
    write(2, 2, second);
    write(2, 1, enfonce == creux ? first : second);
    // Written last, or the offset copies would cover the text proper.
    write(1, 1, fonte.color);
}

void TLabelRelief::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Paint(painter);
}

void TLabelRelief::mousePressEvent(QMouseEvent *event) { pressed = event->button() == Qt::LeftButton; }

void TLabelRelief::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt keeps sending the mouse to the widget that took the press, so a release outside the label
    // arrives here too and must not count.
    const bool click = pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed = false;
    if (click) {
        emit clicked();
    }
}

void TLabelRelief::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Qt sends this event in place of the second press; unless it is set here, the second
        // release would emit no clicked().
        pressed = true;
        emit doubleClicked();
    }
}
