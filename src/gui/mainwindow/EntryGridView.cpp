#include "gui/mainwindow/EntryGridView.h"

#include "core/browser/Browser.h"
#include "gui/widgets/Fonts.h"
#include "gui/widgets/KeyTranslation.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cstdlib>

namespace {

const QColor kBackground(16, 48, 64);
// An entry opened before: a tick where the number's leading blanks stand, and the name in the tick's green,
// so that the mark reads from across the room and does not rest on the colour alone.
const QColor kOpened(110, 230, 140);
constexpr int kBorder = 1;
constexpr int kRowPitch = EntryGridView::kRowHeight + EntryGridView::kLineWidth;

} // namespace

EntryGridView::EntryGridView(Browser& browser, const QRect& geometry, QWidget* parent)
    : QWidget(parent), m_browser(browser), m_grid(browser.grid()), m_shownTopRow(m_grid.topRow()),
      // Every cell of the grid twice over: a new listing's names come while the last one's are still held.
      m_texts(2 * EntryGrid::kColumns * EntryGrid::kRows) {
    setGeometry(geometry);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(Fonts::sans(43));
    connect(&m_grid, &EntryGrid::rowsChanged, this, &EntryGridView::repaintRows);
    connect(&m_grid, &EntryGrid::topRowChanged, this, &EntryGridView::scrollTo);
}

QRect EntryGridView::innerRect() const {
    return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

QRect EntryGridView::rowRect(int row) const {
    const int index = row - m_grid.topRow();
    const QRect r(kBorder, kBorder + index * kRowPitch, width() - 2 * kBorder, kRowHeight);
    return index < 0 || r.top() >= height() - kBorder ? QRect() : r;
}

void EntryGridView::repaintRows(int first, int last) {
    for (int row = first; row <= last; ++row)
        update(rowRect(row));
    // Nothing is built for a screen reader while none listens, so that a step costs what it costs without.
    if (QAccessible::isActive()) announceRows();
}

// A new selection is what a screen reader speaks; a new name or mark on the selected row (a new listing under
// the same row, an entry just opened) it reads again as a change of the focused item.
void EntryGridView::announceRows() {
    const int row = m_grid.row();
    const EntryReading reading = EntryReading::of(m_grid, row);
    if (row != m_announcedRow) {
        m_announcedRow = row;
        m_announcedReading = reading;
        announceSelection();
        return;
    }
    const auto tell = [this, row](QAccessible::Event type) {
        QAccessibleEvent change(this, type);
        change.setChild(row);
        QAccessible::updateAccessibility(&change);
    };
    if (reading.name != m_announcedReading.name) tell(QAccessible::NameChanged);
    if (reading.description != m_announcedReading.description) tell(QAccessible::DescriptionChanged);
    m_announcedReading = reading;
}

void EntryGridView::announceSelection() {
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(m_grid.row());
    QAccessible::updateAccessibility(&selection);
    if (!hasFocus()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(m_grid.row());
    QAccessible::updateAccessibility(&focus);
}

// As in a list view, taking the focus puts the reader on the selected row rather than on the list.
void EntryGridView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!QAccessible::isActive()) return;
    m_announcedRow = kNoRowAnnounced;
    announceRows();
}

// Moving the drawn rows costs a copy of pixels, drawing them costs text for every cell. A jump as long as the
// rows shown whole would bring along at most the cut last row, which must be drawn again anyway. The border
// stays where it is, so only the inside moves. Rows still waiting to be repainted move along with the pixels.
void EntryGridView::scrollTo(int topRow) {
    const int rows = topRow - m_shownTopRow;
    m_shownTopRow = topRow;
    if (std::abs(rows) < innerRect().height() / kRowPitch)
        scroll(0, -rows * kRowPitch, innerRect());
    else
        update();
}

namespace {

// A tick of thick strokes, drawn rather than taken from a font, so that it looks the same with every font.
void drawTick(QPainter& painter, const QRect& cell) {
    const QRectF box(cell.left() + 4, cell.center().y() - 15, 24, 30);
    QPainterPath tick;
    tick.moveTo(box.left(), box.top() + box.height() * 0.55);
    tick.lineTo(box.left() + box.width() * 0.38, box.bottom());
    tick.lineTo(box.right(), box.top());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A dark edge keeps the tick apart from the selection colour as well.
    painter.setPen(QPen(kBackground, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.setPen(QPen(kOpened, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.restore();
}

} // namespace

// Centred from top to bottom, from the left; cut at the cell's edge when it is longer than the cell is wide.
// lineHeight: the font's, leading left out, as text drawn into a rectangle is centred.
void EntryGridView::drawInCell(QPainter& painter, const QRect& box, const QStaticText& line,
                               qreal lineHeight) const {
    const bool cut = line.size().width() > box.width();
    if (cut) painter.setClipRect(box.intersected(innerRect()));
    painter.drawStaticText(QPointF(box.left(), box.top() + (box.height() - lineHeight) / 2), line);
    if (cut) painter.setClipRect(innerRect());
}

int EntryGridView::rowAt(int y) const {
    return m_grid.topRow() + (y - kBorder) / kRowPitch;
}

void EntryGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kBackground);
    // The border and the grid lines are filled rectangles, not lines: filling is a plain copy of the colour,
    // where drawing a line works out each pixel on its own.
    const QRect all = rect();
    const QColor edge = palette().color(QPalette::Dark);
    painter.fillRect(QRect(all.left(), all.top(), all.width(), kBorder), edge);
    painter.fillRect(QRect(all.left(), all.bottom() + 1 - kBorder, all.width(), kBorder), edge);
    painter.fillRect(QRect(all.left(), all.top(), kBorder, all.height()), edge);
    painter.fillRect(QRect(all.right() + 1 - kBorder, all.top(), kBorder, all.height()), edge);
    painter.setClipRect(innerRect());
    const QColor gridLine = palette().color(QPalette::Mid);
    const qreal lineHeight = QFontMetricsF(font()).height();
    for (int row = rowAt(event->rect().top()); row <= rowAt(event->rect().bottom()) && row < EntryGrid::kRows;
         ++row) {
        const QRect r = rowRect(row);
        if (r.isNull()) continue;
        const bool selected = row == m_grid.row();
        if (selected) painter.fillRect(r, palette().color(QPalette::Highlight));
        painter.fillRect(QRect(r.left(), r.bottom() + 1, r.width(), kLineWidth), gridLine);
        int left = r.left();
        for (int column = 0; column < EntryGrid::kColumns; ++column) {
            const QRect cell(left, r.top(), kColumnWidths[column], r.height());
            painter.fillRect(QRect(cell.right() + 1, cell.top(), kLineWidth, cell.height() + kLineWidth),
                             gridLine);
            const bool opened = m_grid.opened(row);
            if (opened && column == 0) drawTick(painter, cell);
            const QColor text = selected ? palette().color(QPalette::HighlightedText)
                                         : (opened && column == 1 ? kOpened : QColor(Qt::white));
            painter.setPen(text);
            drawInCell(painter, cell.adjusted(2, 0, -2, 0), m_texts.of(m_grid.cell(column, row), font()),
                       lineHeight);
            left = cell.right() + 1 + kLineWidth;
        }
    }
}

// A key that has no command here goes on to the window, which names it in the log.
void EntryGridView::keyPressEvent(QKeyEvent* event) {
    event->setAccepted(m_browser.take(inputOf(*event)));
}

void EntryGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_grid.selectRow(rowAt(event->position().toPoint().y()));
}

void EntryGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_browser.openSelected();
}

void EntryGridView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(steps); ++i)
        m_grid.move(steps > 0 ? EntryGrid::Move::RowUp : EntryGrid::Move::RowDown);
    event->accept();
}

bool EntryGridView::focusNextPrevChild(bool) {
    return false;
}
