/*
 * Holds the log view's lines in memory, seeded with the help text, together with whether the view
 * is shown and whether it follows the newest line.
 */
#include "core/screens/LogView.h"

LogView::LogView(QObject* parent) : QObject(parent), m_lines(helpText()) {}

void LogView::append(const QString& line) {
    // Receivers of lineAppended already find the line in lines().
    m_lines.append(line);
    emit lineAppended(line);
}

void LogView::toggleVisible() {
    m_visible = !m_visible;
    // Hiding leaves the follow flag as it was; only showing resets it.
    if (m_visible) m_following = true;
    emit visibilityChanged(m_visible);
}

const QStringList& LogView::helpText() {
    // Built on the first call and shared by every LogView.
    static const QStringList text = {
        QStringLiteral("セルヴォラ  Selvora は大きめな文字のファイルセレクターです。"),
        QString(),
        QStringLiteral("リモコン操作などでモニターから離れた場所でファイルを選択し"),
        QStringLiteral("動画や画像を見ることを想定しています。"),
        QString(),
        QStringLiteral("上下キーとEnterキーで選んだファイルを関連付けされたソフトに渡します。"),
        QString(),
        QStringLiteral("INIファイルに10フォルダまで登録し、各フォルダから300ファイルを選択できます。"),
        QStringLiteral("1～9のキーで操作対象フォルダを変更します。"),
        QStringLiteral("0 は Folder Edit画面を表示します。この画面経由でフォルダーの移動ができます。"),
        QString(),
        QStringLiteral("# のキーで表示されているファイルの先頭または最後の位置にトグルジャンプします。"),
        QStringLiteral("DELETEキーやリモコン*ボタンでファイルを削除できます。"),
        QString(),
        QStringLiteral("Version 1.00 Rev. 1"),
    };
    return text;
}
