#pragma once
// The analysis window's view of the residual plot.

#include <QGraphicsView>
#include <cstddef>
#include <string>
#include <vector>

#include "report/residualplot.h"

class QGraphicsEllipseItem;
class QGraphicsScene;
class QGraphicsSvgItem;
class QSvgRenderer;

/// The plot view: zooms with the mouse wheel and the keys + and - about the
/// point under the mouse; 0 fits the whole plot into the view, but never so
/// small that its smallest text falls below 9 px (the view shows the points
/// with their labels then, as far as it holds them). Marks chosen points
/// with an orange ring.
class TPlotView : public QGraphicsView {
  Q_OBJECT
public:
  explicit TPlotView(QWidget* parent = nullptr);
  /// Shows the SVG document `svg` (UTF-8), fitted into the view, whose
  /// points are drawn at `points` [the document's user units]; no mark.
  void ShowPlot(const std::string& svg, std::vector<orthavion::PlotPosition> points);
  /// The renderer of the plot shown (for tests: what it holds).
  QSvgRenderer* Renderer() const { return renderer_; }
  /// Zooms by `factor` (> 1 enlarges).
  void Zoom(double factor);
  /// Fits the whole plot into the view, as far as its text stays readable.
  void FitPlot();
  /// Rings the points of the given indices into the positions shown (none:
  /// no ring) and scrolls the first into view.
  void Mark(const std::vector<std::size_t>& points);
  /// The height of the plot's smallest text on the screen [px]; 0 without
  /// a plot.
  double SmallestTextPixels() const;

protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  /// The item's units per user unit of the document.
  double ItemPerUserUnit() const;
  /// The points shown with room for their labels [item units].
  QRectF PointsArea() const;

  QGraphicsScene* scene_;
  QSvgRenderer* renderer_;
  QGraphicsSvgItem* item_;
  std::vector<orthavion::PlotPosition> points_;
  std::vector<QGraphicsEllipseItem*> marks_;
  double smallestText_ = 0;  // the document's smallest font size [user units]
  bool fitted_ = true;       // the plot is shown whole: resizing keeps it so
};
