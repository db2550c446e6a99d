#pragma once
// A table of the controls a screen reader must find in a window: object name, role and the name it
// announces, as a data-driven Qt test.
#include <initializer_list>

#include <QAccessible>
#include <QTest>
#include <QWidget>

namespace orvel::testing {

struct accessible_row {
    const char* object;
    QAccessible::Role role;
    const char* name;
};

/// The columns "object", "role" and "name", and one test row per control.
inline void accessible_rows(std::initializer_list<accessible_row> rows) {
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    for (const auto& r : rows)
        QTest::newRow(r.object) << QString::fromLatin1(r.object) << int(r.role) << QString::fromUtf8(r.name);
}

/// The name announced for a control: a combo box is announced by the label that names it.
inline QString announced_name(QAccessibleInterface* a) {
    if (a->role() != QAccessible::ComboBox) return a->text(QAccessible::Name);
    const auto labels = a->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

/// Checks the current test row against the control of that name inside `root`.
inline void check_accessible_row(QWidget* root) {
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    auto* w = root->findChild<QWidget*>(object);
    QVERIFY2(w, qPrintable(object));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    QVERIFY(a);
    QCOMPARE(int(a->role()), role);
    QCOMPARE(announced_name(a), name);
}

} // namespace orvel::testing
