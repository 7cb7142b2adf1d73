/*
 * Declares PainterBackend, the DrawBackend that paints with one QPainter on a caller's QImage for
 * as long as the backend lives. Private helpers stroke and fill paths and check whether text can
 * be drawn.
 */
#pragma once
// The backend that paints: QPainter on a QImage.
#include <QPainter>

#include "drawing/draw_backend.h"

class QImage;

namespace qorvel {

// The image must outlive the backend, and painting ends only in the destructor.
class PainterBackend final : public DrawBackend {
public:
    // Begins painting on the image; a null image paints nothing.
    explicit PainterBackend(QImage& image);
    ~PainterBackend() override;

    void SetHints(bool shapes, bool text) override;
    void DrawLine(QPointF a, QPointF b, const DrawPen& pen) override;
    void DrawBeziers(const std::vector<QPointF>& points, const DrawPen& pen) override;
    void DrawRectangle(const QRectF& r, const DrawPen& pen) override;
    void FillRectangle(const QRectF& r, const DrawBrush& brush) override;
    void DrawEllipse(const QRectF& r, const DrawPen& pen) override;
    void FillEllipse(const QRectF& r, const DrawBrush& brush) override;
    void DrawPie(const QRectF& r, double start, double sweep, const DrawPen& pen) override;
    void FillPie(const QRectF& r, double start, double sweep, const DrawBrush& brush) override;
    void DrawPolygon(const std::vector<QPointF>& points, const DrawPen& pen) override;
    void FillPolygon(const std::vector<QPointF>& points, const DrawBrush& brush) override;
    void DrawText(QPointF topLeft, const std::string& text, const DrawFont& font, Rgb colour) override;
    TextBox MeasureText(const std::string& text, const DrawFont& font, bool countTrailingSpaces) override;
    void DrawImage(const QRectF& r, const QImage& image) override;

private:
    void Stroke(const QPainterPath& path, const DrawPen& pen);
    void Fill(const QPainterPath& path, const DrawBrush& brush);
    bool TextPossible() const;

    // Active only when the constructor was given an image that is not null.
    QPainter painter_;
};

}  // namespace qorvel
