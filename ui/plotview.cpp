#include "ui/plotview.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

namespace {

constexpr double kZoomStep = 1.25;
// The smallest text a surveyor reads without effort [px].
constexpr double kReadableText = 9;
// The ring around a marked point: radius [user units] and colour, apart
// from the plot's black, red, blue, green and grey.
constexpr double kMarkRadius = 13;
// The room a point's label and residual take beside it [user units].
constexpr double kLabelRoom = 50;
const QColor kMarkColour(255, 140, 0);

/// The smallest font size that `svg` gives any element [user units]; 0 when
/// it gives none.
double SmallestFontSize(const std::string& svg) {
  QXmlStreamReader xml(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  double smallest = std::numeric_limits<double>::infinity();
  while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd())
    if (xml.isStartElement()) {
      bool ok = false;
      const double size = xml.attributes().value("font-size").toDouble(&ok);
      if (ok && size > 0) smallest = std::min(smallest, size);
    }
  return std::isinf(smallest) ? 0 : smallest;
}

}  // namespace

TPlotView::TPlotView(QWidget* parent)
    : QGraphicsView(parent),
      scene_(new QGraphicsScene(this)),
      renderer_(new QSvgRenderer(this)),
      item_(new QGraphicsSvgItem()) {
  item_->setSharedRenderer(renderer_);
  scene_->addItem(item_);
  setScene(scene_);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setDragMode(QGraphicsView::ScrollHandDrag);
  setBackgroundBrush(Qt::white);
  setFocusPolicy(Qt::StrongFocus);
}

void TPlotView::ShowPlot(const std::string& svg, std::vector<orthavion::PlotPosition> points) {
  Mark({});
  renderer_->load(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  item_->setSharedRenderer(renderer_);  // takes the new document's size
  scene_->setSceneRect(item_->boundingRect());
  points_ = std::move(points);
  smallestText_ = SmallestFontSize(svg);
  FitPlot();
}

double TPlotView::ItemPerUserUnit() const {
  const QRectF box = renderer_->viewBoxF();
  return box.width() > 0 ? item_->boundingRect().width() / box.width() : 0;
}

double TPlotView::SmallestTextPixels() const {
  return smallestText_ * ItemPerUserUnit() * transform().m11();
}

void TPlotView::Zoom(double factor) {
  scale(factor, factor);
  fitted_ = false;
}

void TPlotView::FitPlot() {
  resetTransform();
  fitInView(item_, Qt::KeepAspectRatio);
  const double text = SmallestTextPixels();
  if (text > 0 && text < kReadableText) {
    const double readable = kReadableText / text * transform().m11();
    resetTransform();
    scale(readable, readable);
    // From the top left, as far as needed to show the points with their
    // labels.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    if (!points_.empty()) ensureVisible(PointsArea(), 0, 0);
  }
  fitted_ = true;
}

QRectF TPlotView::PointsArea() const {
  QRectF area;
  const double unit = ItemPerUserUnit();
  for (const orthavion::PlotPosition& p : points_)
    area |= QRectF(p.x * unit, p.y * unit, 0, 0).adjusted(-kLabelRoom * unit, -kLabelRoom * unit,
                                                         kLabelRoom * unit, kLabelRoom * unit);
  return area;
}

void TPlotView::Mark(const std::vector<std::size_t>& points) {
  for (QGraphicsEllipseItem* mark : marks_) delete mark;
  marks_.clear();
  const double unit = ItemPerUserUnit();
  for (const std::size_t i : points) {
    if (i >= points_.size()) continue;
    const double r = kMarkRadius * unit;
    QPen pen(kMarkColour, 3);
    pen.setCosmetic(true);  // 3 px at any zoom
    auto* mark =
        scene_->addEllipse(points_[i].x * unit - r, points_[i].y * unit - r, 2 * r, 2 * r, pen);
    mark->setZValue(1);  // above the plot
    marks_.push_back(mark);
  }
  if (!marks_.empty()) ensureVisible(marks_.front());
}

void TPlotView::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y();
  if (steps == 0) return QGraphicsView::wheelEvent(event);
  Zoom(std::pow(kZoomStep, steps / 120.0));
  event->accept();
}

void TPlotView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus: Zoom(kZoomStep); break;
    case Qt::Key_Minus: Zoom(1 / kZoomStep); break;
    case Qt::Key_0: FitPlot(); break;
    default: return QGraphicsView::keyPressEvent(event);
  }
  event->accept();
}

void TPlotView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  if (fitted_) FitPlot();
}
