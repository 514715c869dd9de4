// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// An embossed label: one line of text written five times with small offsets, twice in a
// highlight colour, twice in a shadow colour and once on top in the font's own colour, so that it
// looks raised (`relief`) or sunken (`creux`). It paints nothing else; its parent shows around and
// between the characters.
#pragma once

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QPainter;

enum EnumRelief : std::uint8_t { relief = 0, creux = 1 };

// The font the label writes with, and the colour of the text proper.
struct TFonte {
    QFont font;
    QColor color;
};

class TLabelRelief : public QWidget {
    Q_OBJECT

public:
    explicit TLabelRelief(QWidget *owner = nullptr);
    ~TLabelRelief() override;

    // Every setter but set_enfonce repaints, even when the value is unchanged.
    void set_texte(const QString &text);
    QString get_texte() const;
    void set_fonte(const TFonte &font);  // copies every setting
    TFonte &get_fonte();                 // the label's own font: changing it does not repaint
    void set_enfonce(EnumRelief mode);   // repaints only on a change
    EnumRelief get_enfonce() const;
    void set_rlcolor_haut(const QColor &colour);
    QColor rlcolor_haut() const;
    void set_rlcolor_bas(const QColor &colour);
    QColor rlcolor_bas() const;

    // The five outputs, with (0, 0) the label's top-left corner.
    void Paint(QPainter &painter) const;

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString texte;
    EnumRelief enfonce = relief;
    QColor colorHaut;
    QColor colorBas;
    TFonte fonte;
    bool pressed = false;
};
