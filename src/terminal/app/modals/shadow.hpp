#pragma once

// The soft shadow under a dialog card on the modal layer. Drawn ring by ring it costs tens of
// milliseconds per frame on a software-painted window (21 antialiased rounded rectangles over the
// whole card), and the layer paints it on every frame of a card's entry and each time a dialog
// opens or closes. So the rings are drawn once, around a small card, and the picture is cut into
// corners, edges and middle and laid around a card of any size: away from the corners each ring
// looks the same all along an edge, so the pieces put together give the same pixels. Nothing is
// kept per card size: a card entering changes size on every frame, and a picture made for each
// size cost more than the blend it saved.

#include <QRect>

class QPainter;

namespace tarnwick::modals::shadow {

// How far outside the card the shadow reaches, on every side (the widest side).
int reach();
// The part of the window the shadow of `card` covers, the card included.
QRect bounds(const QRect& card);
// Paints the shadow of `card` from the prepared pieces; a card smaller than two corners gets a
// picture of its own, and a fractional device pixel ratio the rings directly.
void paint(QPainter& p, const QRect& card);
// The shadow drawn ring by ring: what `paint` looks like over a light background. Over a dark
// one each ring's 2/255 of black rounds away, so `paint` blends the rings once, as a picture.
void paint_rings(QPainter& p, const QRectF& card);

}  // namespace tarnwick::modals::shadow
