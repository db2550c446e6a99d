#include <QAbstractItemModelTester>
#include <QTableView>
#include <QtTest>

#include "pages/trim_listbox.h"
#include "trim_view.h"

using namespace orvel;

class trim_view_test : public QObject {
    Q_OBJECT

private slots:
    void showsTheListAndFollowsIt() {
        trim_listbox list;
        QWidget parent;
        auto* view = qobject_cast<QTableView*>(create_trim_view(list, &parent));
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("lb_trim"));
        auto* model = view->model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(model->rowCount(), 24);
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Trim Val"));
        QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("H/P") + QChar(0x2202));
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));

        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        list.set_cell(5, 1, "12");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model->index(5, 1).data().toString(), QStringLiteral("12"));

        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        list.Open();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model->index(5, 1).data().toString(), QString());
    }
};

QTEST_MAIN(trim_view_test)
#include "trim_view_test.moc"
