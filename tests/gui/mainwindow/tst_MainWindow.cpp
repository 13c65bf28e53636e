#include "CoreFixture.h"
#include "gui/mainwindow/EntryGridView.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/PictureButton.h"
#include "gui/widgets/Pictures.h"

#include <QAccessible>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

// The real main window on the offscreen platform, over a slot folder of 40 files.
class WindowFixture : public CoreFixture {
  public:
    explicit WindowFixture(int entry = 3) {
        fillSlot(2, 40);
        writeIni(StartSettings(2, entry).folder(slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
        window = std::make_unique<MainWindow>(browser);
        window->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
    }
    std::unique_ptr<MainWindow> window;
};

// Counts the paints a widget receives itself, not those of its children.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Paint) ++count;
        return false;
    }

  private:
    QWidget* m_widget;
};

// Gathers the region a widget repaints itself.
class PaintedRegion : public QObject {
  public:
    explicit PaintedRegion(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    QRegion region;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

  private:
    QWidget* m_widget;
};

// Paints at once whatever the window has waiting to be painted, as the next frame would.
void paintWaitingUpdates(QWidget* window) {
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
}

// The list's pixels as the window holds them to show, not a fresh paint of it as QWidget::grab() makes.
QImage shownList(const MainWindow& window) {
    const QRect list = window.entryList->geometry();
    return window.screen()
        ->grabWindow(window.winId(), list.x(), list.y(), list.width(), list.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void clientAreaIsFixed() {
        WindowFixture f;
        QCOMPARE(f.window->size(), QSize(1776, 840));
        f.window->resize(1000, 500);
        QCoreApplication::processEvents();
        QCOMPARE(f.window->size(), QSize(1776, 840));
        QCOMPARE(f.window->windowTitle(), "Selvora");
    }

    void controlsStandAtTheirPlaces() {
        WindowFixture f;
        MainWindow& w = *f.window;
        w.browser().log().toggleVisible(); // its pane is made when the log is first shown
        const QList<std::pair<QWidget*, QRect>> expected = {
            {w.indicatorButton, {180, 21, 165, 89}},     {w.pageForwardButton, {104, 76, 57, 57}},
            {w.pageBackButton, {104, 13, 57, 57}},       {w.folderEditButton, {640, 34, 145, 57}},
            {w.previousFolderButton, {797, 43, 41, 39}}, {w.nextFolderButton, {841, 43, 41, 39}},
            {w.folderLabel, {595, 107, 1065, 46}},       {w.logButton, {1690, 8, 41, 41}},
            {w.entryList, {9, 157, 1745, 662}},          {w.logView(), {917, 8, 761, 93}},
        };
        for (const auto& [widget, rect] : expected)
            QCOMPARE(widget->geometry(), rect);
        QCOMPARE(w.folderHeading->pos(), QPoint(594, 89));
        QCOMPARE(w.entryNumberLabel->pos(), QPoint(351, 43));
        QCOMPARE(w.pageForwardButton->toolTip(), "File ++");
        QCOMPARE(w.pageBackButton->toolTip(), "File --");
        QCOMPARE(w.folderEditButton->toolTip(), "Open folder edit dialog");
        QCOMPARE(w.previousFolderButton->toolTip(), "Prev folder");
        QCOMPARE(w.nextFolderButton->toolTip(), "Next folder");
        QCOMPARE(w.folderLabel->toolTip(), "Folder name");
        QCOMPARE(w.logButton->toolTip(), "Open log");
        QCOMPARE(w.indicatorButton->picture().size(), QSize(149, 133));
        QCOMPARE(w.pageForwardButton->picture().size(), QSize(48, 49));
        QCOMPARE(w.folderEditButton->picture().size(), QSize(55, 49));
        QCOMPARE(w.nextFolderButton->picture().size(), QSize(40, 39));
        QCOMPARE(w.logButton->picture().size(), QSize(24, 24));
        QCOMPARE(w.entryList->font().pixelSize(), 43);
        QCOMPARE(w.folderLabel->font().pixelSize(), 32);
        QVERIFY(w.folderLabel->font().bold());
        QCOMPARE(w.folderLabel->palette().color(QPalette::WindowText), QColor(153, 153, 221));
        QVERIFY(!w.folderHeading->isEnabled());
        // Ten whole rows fit; the eleventh is cut by the grid's edge.
        QCOMPARE(w.entryList->rowRect(w.browser().grid().lastVisibleRow()).bottom() < 662, true);
    }

    void showsTheBrowserState() {
        WindowFixture f;
        MainWindow& w = *f.window;
        QCOMPARE(w.folderEditButton->text(), "  2");
        QCOMPARE(w.folderLabel->text(), f.slotPath(2));
        QCOMPARE(w.entryNumberLabel->text(), "File 3");
        QCOMPARE(w.indicatorButton->picture().toImage(), Pictures::indicator(IndicatorKind::File).toImage());
        QVERIFY(w.entryList->hasFocus());
        // The log starts hidden, without a pane; the pane made when it is first shown holds every line so
        // far.
        QVERIFY(!w.logView());
        w.browser().log().append(QStringLiteral("written while hidden"));
        w.browser().log().toggleVisible();
        QVERIFY(w.logView()->isVisible());
        QCOMPARE(w.logView()->toPlainText().split(u'\n'), w.browser().log().lines());
    }

    // What a screen reader finds: a frame named after the window, named picture buttons, the captions as
    // text, and the list as a list of 300 rows.
    void accessibleControls() {
        WindowFixture f;
        MainWindow& w = *f.window;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), "Selvora");
        for (const auto& [button, name] : {std::pair{w.indicatorButton, "Open selected"},
                                           {w.pageForwardButton, "File ++"},
                                           {w.pageBackButton, "File --"},
                                           {w.folderEditButton, "Open folder edit dialog"},
                                           {w.previousFolderButton, "Prev folder"},
                                           {w.nextFolderButton, "Next folder"},
                                           {w.logButton, "Open log"}}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), name);
        }
        const auto read = [](QWidget* widget, QAccessible::Text text) {
            return QAccessible::queryAccessibleInterface(widget)->text(text);
        };
        QCOMPARE(read(w.folderEditButton, QAccessible::Description), "2");
        QCOMPARE(read(w.folderLabel, QAccessible::Name), f.slotPath(2));
        QCOMPARE(read(w.entryNumberLabel, QAccessible::Name), "File 3");
        f.browser.switchSlot(4);
        QVERIFY(f.settled());
        QCOMPARE(read(w.folderEditButton, QAccessible::Description), "4");
        QCOMPARE(read(w.folderLabel, QAccessible::Name), f.slotPath(4));

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.entryList);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), EntryGrid::kRows);
        QVERIFY(list->tableInterface());
        QCOMPARE(list->tableInterface()->rowCount(), EntryGrid::kRows);
        QCOMPARE(list->tableInterface()->columnCount(), 1);
        QCOMPARE(list->child(0)->role(), QAccessible::ListItem);
        QCOMPARE(list->child(0)->parent(), list);
        // A reader keeps the objects it was given: asking again gives the same row.
        QCOMPARE(list->child(5), list->child(5));
        QCOMPARE(list->indexOfChild(list->child(5)), 5);
        QVERIFY(!list->child(EntryGrid::kRows));
    }

    // The list's rows follow the selection however it moves: the selected row is the one selected and
    // focused, and reads its entry; a reader's own selection moves the browser's as a click would.
    void accessibleRowsFollowTheSelection() {
        WindowFixture f;
        EntryGridView* view = f.window->entryList;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
        const QStringList names = f.browser.state().entryNames;
        const auto selectedRowIs = [&](int row) {
            QAccessibleInterface* item = list->child(row);
            QCOMPARE(list->focusChild(), item);
            QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{row});
            QCOMPARE(list->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{item});
            QCOMPARE(item->text(QAccessible::Name), names.at(row));
            QVERIFY(item->state().selected);
            QVERIFY(item->state().focused);
            QVERIFY(!item->state().invisible);
            QCOMPARE(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
            for (const int other : {row - 1, row + 1}) {
                QVERIFY(!list->child(other)->state().selected);
                QVERIFY(!list->child(other)->state().focused);
            }
        };
        selectedRowIs(2);
        QTest::keyClick(view, Qt::Key_Down);
        selectedRowIs(3);
        QTest::keyClick(view, Qt::Key_PageDown);
        selectedRowIs(13);
        QVERIFY(list->child(0)->state().invisible);
        QVERIFY(list->tableInterface()->selectRow(7));
        QCOMPARE(f.browser.currentEntryNo(), 8);
        selectedRowIs(7);

        QCOMPARE(names.at(0), "..");
        QCOMPARE(list->child(0)->text(QAccessible::Description), "number 1, folder");
        QCOMPARE(list->child(7)->text(QAccessible::Description), "number 8");
        f.browser.openSelected();
        QVERIFY(f.settled());
        QCOMPARE(list->child(7)->text(QAccessible::Description), "number 8, opened");
        // Rows past the listing hold no entry.
        QCOMPARE(list->child(names.size())->text(QAccessible::Name), QString());
    }

    void keysMoveTheSelection_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        QTest::newRow("down down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << Qt::KeyboardModifiers() << 4
                                   << 0;
        QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << Qt::KeyboardModifiers() << 12 << 10;
        QTest::newRow("end then up") << QList<int>{Qt::Key_End, Qt::Key_Up} << Qt::KeyboardModifiers() << 298
                                     << 290;
        QTest::newRow("ctrl down scrolls only")
            << QList<int>{Qt::Key_Down} << Qt::KeyboardModifiers(Qt::ControlModifier) << 2 << 1;
        QTest::newRow("shift changes nothing")
            << QList<int>{Qt::Key_Down} << Qt::KeyboardModifiers(Qt::ShiftModifier) << 3 << 0;
    }
    void keysMoveTheSelection() {
        QFETCH(QList<int>, keys);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, row);
        QFETCH(int, top);
        WindowFixture f;
        for (const int key : keys)
            QTest::keyClick(f.window->entryList, Qt::Key(key), modifiers);
        QCOMPARE(f.window->browser().grid().row(), row);
        QCOMPARE(f.window->browser().grid().topRow(), top);
        QCOMPARE(f.window->entryNumberLabel->text(),
                 "File " + QString::number(f.window->browser().currentEntryNo()));
    }

    // A step repaints the rows and the captions that changed, never the window behind them, also when the
    // number gets wider or narrower or the indicator changes its picture.
    void stepsLeaveTheWindowUnpainted_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("key");
        QTest::newRow("down") << 3 << int(Qt::Key_Down);
        QTest::newRow("down to a wider number") << 9 << int(Qt::Key_Down);
        QTest::newRow("up to a narrower number") << 10 << int(Qt::Key_Up);
        QTest::newRow("page down") << 3 << int(Qt::Key_PageDown);
        QTest::newRow("home, onto the parent folder") << 3 << int(Qt::Key_Home);
        QTest::newRow("end") << 3 << int(Qt::Key_End);
    }
    void stepsLeaveTheWindowUnpainted() {
        QFETCH(int, entry);
        QFETCH(int, key);
        WindowFixture f(entry);
        f.window->repaint(); // whatever the showing left to paint is done before counting
        PaintCounter windowPaints(f.window.get());
        PaintCounter numberPaints(f.window->entryNumberLabel);
        QTest::keyClick(f.window->entryList, Qt::Key(key));
        // Both are painted in one pass: once the number is, the window would have been.
        QTRY_VERIFY(numberPaints.count > 0);
        QCOMPARE(windowPaints.count, 0);
    }

    // A scroll moves the rows already drawn: what the list then shows is what a full repaint shows, also when
    // several steps come before the next frame.
    void scrolledListShowsWhatARepaintShows_data() {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<bool>("framePerKey");
        using Keys = QList<QKeyCombination>;
        const QKeyCombination down(Qt::Key_Down), up(Qt::Key_Up), pageDown(Qt::Key_PageDown);
        const QKeyCombination viewDown(Qt::CTRL | Qt::Key_Down), viewUp(Qt::CTRL | Qt::Key_Up);
        const Keys pastTheLastRow(9, down);
        const Keys backAboveTheTop = Keys(12, down) + Keys(12, up);
        const Keys viewAlone = {viewDown, viewDown, viewDown, viewUp};
        const Keys selectionThenView = {down, viewDown, viewDown};
        const Keys mixed = {pageDown, viewDown, Qt::Key_PageUp, up, up, up, down};
        for (const bool framePerKey : {true, false}) {
            const char* frames = framePerKey ? "a frame per key" : "one frame";
            QTest::addRow("down past the last row shown, %s", frames) << pastTheLastRow << framePerKey;
            QTest::addRow("up back above the top, %s", frames) << backAboveTheTop << framePerKey;
            QTest::addRow("page down, %s", frames) << Keys(2, pageDown) << framePerKey;
            QTest::addRow("the view alone, %s", frames) << viewAlone << framePerKey;
            QTest::addRow("the selection, then the view, %s", frames) << selectionThenView << framePerKey;
            QTest::addRow("mixed, %s", frames) << mixed << framePerKey;
        }
    }
    void scrolledListShowsWhatARepaintShows() {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(bool, framePerKey);
        WindowFixture f;
        paintWaitingUpdates(f.window.get());
        const QImage atStart = shownList(*f.window);
        const QSignalSpy scrolls(&f.browser.grid(), &EntryGrid::topRowChanged);
        for (const QKeyCombination key : keys) {
            QTest::keyClick(f.window->entryList, key.key(), key.keyboardModifiers());
            if (framePerKey) paintWaitingUpdates(f.window.get());
        }
        paintWaitingUpdates(f.window.get());
        QVERIFY(scrolls.count() > 0);
        const QImage scrolled = shownList(*f.window);
        QVERIFY(scrolled != atStart);
        f.window->entryList->repaint();
        QCOMPARE(scrolled, shownList(*f.window));
    }

    // Scrolling by a row draws the row that comes into view, not the rows that were drawn already.
    void aOneRowScrollRepaintsTheNewRowAlone() {
        WindowFixture f;
        paintWaitingUpdates(f.window.get());
        PaintedRegion painted(f.window->entryList);
        QTest::keyClick(f.window->entryList, Qt::Key_Down, Qt::ControlModifier);
        paintWaitingUpdates(f.window.get());
        const EntryGrid& grid = f.browser.grid();
        QCOMPARE(grid.topRow(), 1);
        QVERIFY(painted.region.intersects(f.window->entryList->rowRect(grid.topRow() + 10)));
        for (int row = grid.topRow(); row < grid.lastVisibleRow(); ++row)
            QVERIFY2(!painted.region.intersects(f.window->entryList->rowRect(row)),
                     qPrintable(QString::number(row)));
    }

    void clickSelectsTheRowUnderThePointer() {
        WindowFixture f;
        EntryGridView* grid = f.window->entryList;
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rowRect(7).center());
        QCOMPARE(f.window->browser().currentEntryNo(), 8);
    }

    void logButtonShowsAndHidesTheLog() {
        WindowFixture f;
        QTest::mouseClick(f.window->logButton, Qt::LeftButton);
        QVERIFY(f.window->logView()->isVisible());
        QTest::mouseClick(f.window->logButton, Qt::LeftButton);
        QVERIFY(f.window->logView()->isHidden());
        QVERIFY(f.window->entryList->hasFocus());
    }

    // A name is drawn as the text it is, markup and all, as text drawn into its cell would be: centred from
    // top to bottom, and cut at the cell's edge when it is longer.
    void namesAreDrawnAsTheirText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << QStringLiteral("<b>Bold & <i>slanted.mp4");
        QTest::newRow("longer than the cell") << QStringLiteral("A name far too long for its cell, ") +
                                                     QString(60, u'W') + QStringLiteral(".mp4");
    }
    void namesAreDrawnAsTheirText() {
        QFETCH(QString, name);
        CoreFixture f;
        f.fillSlot(2, 5);
        f.tree.file("slot2/" + name.toUtf8());
        f.writeIni(StartSettings(2, 1).folder(f.slotPath(2)).text());
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        MainWindow window(f.browser);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const EntryGrid& grid = f.browser.grid();
        int row = 0;
        while (row < EntryGrid::kRows && grid.cell(1, row) != name)
            ++row;
        QVERIFY(row < EntryGrid::kRows && row != grid.row());

        const QRect rowRect = window.entryList->rowRect(row);
        const int left = rowRect.left() + EntryGridView::kColumnWidths[0] + EntryGridView::kLineWidth;
        const QRect cell(left, rowRect.top(), EntryGridView::kColumnWidths[1], rowRect.height());
        QImage expected(cell.size(), QImage::Format_RGB32);
        expected.fill(QColor(16, 48, 64));
        QPainter painter(&expected);
        painter.setFont(window.entryList->font());
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(0, 0), cell.size()).adjusted(2, 0, -2, 0),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
        painter.end();
        // The last column's cell runs under the list's border.
        const QRect inside = cell.intersected(window.entryList->rect().adjusted(1, 1, -1, -1));
        QCOMPARE(window.entryList->grab(inside).toImage().convertToFormat(QImage::Format_RGB32),
                 expected.copy(QRect(QPoint(0, 0), inside.size())));
    }

    void grabIsNotBlank() {
        WindowFixture f;
        const QImage image = f.window->grab().toImage();
        QCOMPARE(image.size(), QSize(1776, 840));
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
        // The grid's background colour fills the rows without entry.
        const QRect blankRow = f.window->entryList->rowRect(9).translated(f.window->entryList->pos());
        QCOMPARE(QColor(image.pixel(blankRow.right() - 10, blankRow.center().y())), QColor(16, 48, 64));
    }

    // An opened entry shows its mark in the number cell and in the name, selected or not; its neighbours
    // show none.
    void anOpenedEntryIsMarked() {
        WindowFixture f;
        f.browser.grid().selectRow(4);
        f.browser.openSelected();
        QVERIFY(f.settled());
        const auto greenIn = [&](int row, int column) {
            const QRect r = f.window->entryList->rowRect(row);
            const int left = column == 0 ? r.left() : r.left() + EntryGridView::kColumnWidths[0] + 1;
            const int width = column == 0 ? 32 : 600;
            const QImage image = f.window->entryList->grab(QRect(left, r.top(), width, r.height())).toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c(image.pixel(x, y));
                    count += c.green() > 180 && c.red() < 150 && c.blue() < 180;
                }
            return count;
        };
        QVERIFY(greenIn(4, 0) > 40);
        QCOMPARE(greenIn(5, 0), 0);
        f.browser.grid().selectRow(6);
        QVERIFY(greenIn(4, 0) > 40);
        QVERIFY(greenIn(4, 1) > 200);
        QCOMPARE(greenIn(3, 1), 0);
        QCOMPARE(greenIn(5, 0), 0);
    }

    // A drop from a file manager: the first local item points the slot at its folder; anything else is
    // refused and changes nothing.
    void dropsOnTheWindow_data() {
        // URLs as text; "TREE" stands for the fixture's folder.
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("folder"); // in the tree, or empty when nothing changes
        QTest::newRow("a folder") << QStringList{"file://TREE/slot4"} << QString() << true << "slot4";
        QTest::newRow("a file, then more items")
            << QStringList{"file://TREE/slot5/x.mp4", "file://TREE/slot6"} << QString() << true << "slot5";
        QTest::newRow("a web address")
            << QStringList{"https://example.org/a.mp4"} << QString() << false << "";
        QTest::newRow("plain text") << QStringList{} << QString("TREE/slot4") << false << "";
        QTest::newRow("a name that is not valid text")
            << QStringList{"file://TREE/bad%FF"} << QString() << false << "";
    }
    void dropsOnTheWindow() {
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, folder);
        WindowFixture f;
        f.tree.folder("bad\xff");
        QMimeData data;
        QList<QUrl> list;
        for (const QString& url : urls)
            list.append(QUrl(QString(url).replace("TREE", f.tree.path()), QUrl::StrictMode));
        if (!list.isEmpty()) data.setUrls(list);
        if (!text.isEmpty()) data.setText(text.replace("TREE", f.tree.path()));
        const QPoint at(400, 400);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(f.window.get(), &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(f.window.get(), &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        QVERIFY(f.settled());
        const QString expected = folder.isEmpty() ? f.slotPath(2) : f.tree.filePath(folder);
        QCOMPARE(f.window->browser().state().slotFolders[2], expected);
        QCOMPARE(f.window->folderLabel->text(), expected);
    }

    // The run's end writes the settings, not the window: they hold where the window stands and what was done
    // in it, and a window that goes afterwards writes nothing of its own.
    void settingsWrittenAtTheEndHoldTheWindow() {
        WindowFixture f;
        QTest::keyClick(f.window->entryList, Qt::Key_Down);
        f.window->move(f.window->pos() + QPoint(7, 5));
        f.browser.saveOnExit();
        const QByteArray saved = f.iniBytes();
        QVERIFY(saved.contains("cur_file_no=4"));
        QVERIFY(saved.contains("last_pos_x=" + QByteArray::number(f.window->pos().x()) + '\n'));
        QVERIFY(saved.contains("last_pos_y=" + QByteArray::number(f.window->pos().y()) + '\n'));
        QTest::keyClick(f.window->entryList, Qt::Key_Down);
        f.window.reset();
        QCOMPARE(f.iniBytes(), saved);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
