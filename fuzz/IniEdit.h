#pragma once

#include <QString>

// One value the ini target writes into the document under test.
struct IniEdit {
    QString section;
    QString key;
    QString value;
};
