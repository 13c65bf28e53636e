#pragma once

#include "EntryGrid.h"
#include "FolderEnumerator.h"
#include "LogView.h"
#include "MainState.h"
#include "StartupEnvironment.h"

#include <QObject>
#include <QPoint>
#include <QSize>

// The main window's behaviour without the window: the state, what the grid, the captions and the log view
// show, and the operations that keys, buttons and start-up call. The Qt window draws this and forwards input.
class Browser : public QObject {
    Q_OBJECT
  public:
    static constexpr QSize kClientSize{1776, 840};

    explicit Browser(FolderEnumerator& folders, QObject* parent = nullptr);

    MainState& state() { return m_state; }
    const MainState& state() const { return m_state; }
    EntryGrid& grid() { return m_grid; }
    LogView& log() { return m_log; }

    // Captions of the folder-number button, the folder label and the entry number.
    const QString& folderButtonCaption() const { return m_folderButtonCaption; }
    const QString& folderLabelCaption() const { return m_folderLabelCaption; }
    const QString& curNumCaption() const { return m_curNumCaption; }

    // Fills the state, reads the settings and lists the current folder. Returns true when this copy must end
    // right after start-up because another copy is running.
    bool FormCreate(const StartupEnvironment& environment);
    // Where start-up placed the window (outer frame, screen pixels).
    QPoint startPosition() const { return {m_state.StartPosX, m_state.StartPosY}; }
    // The end of the run: the settings are written with the window's position at this moment.
    void FormDestroy(QPoint windowPosition);

    void ScanFolder(const QString& path);
    void FillGrid();
    void SwitchFolder(int n);
    void StepFolder(int delta);

    void UpdateIndicator(const QString& text);

    // The indicator picture's kind for a name cell: 0 no entry, 1 folder or "..", 3 file.
    static int ClassifyNameCell(const QString& text);

  signals:
    void captionsChanged();
    void indicatorChanged(int glyphNo);

  private:
    void StringGrid1SelectCell(int row);
    void setFolderCaptions(int slot);
    void enterSlot(int n);

    FolderEnumerator& m_folders;
    MainState m_state;
    EntryGrid m_grid;
    LogView m_log;
    QString m_folderButtonCaption;
    QString m_folderLabelCaption = QStringLiteral("1");
    QString m_curNumCaption = QStringLiteral("1");
};
