#include "gui/mainwindow/LogPane.h"

#include "core/screens/LogView.h"
#include "gui/widgets/Fonts.h"

#include <QScrollBar>

LogPane::LogPane(LogView& log, const QRect& geometry, QWidget* parent) : QPlainTextEdit(parent), m_log(log) {
    setGeometry(geometry);
    setFrameShape(QFrame::NoFrame);
    setFont(Fonts::sans(12));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFocusPolicy(Qt::ClickFocus);
    setBackgroundRole(QPalette::Midlight);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Midlight));
    setPalette(colours);
    // Into the document itself: the pane's own setPlainText would bring the oldest line into view, and lay
    // out the lines above the newest for nothing.
    document()->setPlainText(log.lines().join(u'\n'));
    QScrollBar* bar = verticalScrollBar();
    m_bottom = bar->maximum();
    connect(&log, &LogView::lineAppended, this, &QPlainTextEdit::appendPlainText);
    connect(&log, &LogView::visibilityChanged, this, &LogPane::showOrHide);
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) { rangeChanged(maximum); });
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (isVisible()) m_log.viewMoved(value == bar->maximum());
    });
    showOrHide(log.isVisible());
}

void LogPane::showOrHide(bool visible) {
    // A pane that gained lines while hidden brings its text cursor into view when it is shown again; at the
    // end of the text that is the newest line rather than the oldest.
    if (visible) moveCursor(QTextCursor::End);
    setVisible(visible);
    if (visible && m_log.followsNewestLine()) showNewestLine();
}

// New lines, or lines wrapped anew. The pane moves its view for the scroll bar's page steps and for keys
// without a word, so whether the person left the newest line is read here, before the view follows.
void LogPane::rangeChanged(int maximum) {
    if (isVisible()) m_log.viewMoved(verticalScrollBar()->value() >= m_bottom);
    m_bottom = maximum;
    if (m_log.followsNewestLine()) showNewestLine();
}

void LogPane::showNewestLine() {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
