#include "Test/Unit/TestUnitDialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

TestUnitDialog::TestUnitDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    setObjectName(QStringLiteral("TestUnitDialog"));
    resize(443, 410);
    setWindowTitle(QStringLiteral("Internal Test Dialog"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // A developer window: the router's toasts belong over the studio, not over this.
    setRouterToastEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("filterEdit"));
    m_filterEdit->setPlaceholderText(QStringLiteral("Filter"));
    m_filterEdit->setClearButtonEnabled(true);
    layout->addWidget(m_filterEdit);
    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    layout->addWidget(m_listWidget);

    connect(m_filterEdit, &QLineEdit::textChanged, this, &TestUnitDialog::applyFilter);
}

void TestUnitDialog::applyFilter()
{
    const QString filter = m_filterEdit->text();
    for (int row = 0; row < m_listWidget->count(); ++row) {
        QListWidgetItem *item = m_listWidget->item(row);
        item->setHidden(!filter.isEmpty() && !item->text().contains(filter, Qt::CaseInsensitive));
    }
}
