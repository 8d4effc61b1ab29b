/*
 * Builds a window in which labelled buttons pile up in a CollapsibleFlowLayout, so that its
 * folding can be tried by hand. The constructor first has the UI struct create the canvas, the
 * line edit and the buttons, then puts the expand button and the flow layout on that canvas, and
 * then fills it through addElement(). Append goes the same way, and clear() takes out again what
 * addElement() recorded in m_elements.
 */
#include "Test/Unit/Units/Drawing/TestCollapsibleFlowLayoutForm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Base/UIKit/FlowLayout/CollapsibleFlowLayout.h"

// Pointers to the child widgets, null until setupUi() runs. The window owns the widgets through Qt
// parenting, so destroying this struct frees none of them.
struct TestCollapsibleFlowLayoutFormUi
{
    QWidget *canvas = nullptr;
    QLineEdit *lineEdit = nullptr;
    QPushButton *appendButton = nullptr;
    QPushButton *clearButton = nullptr;

    void setupUi(QWidget *window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("TestCollapsibleFlowLayoutForm"));
        window->setWindowTitle(QStringLiteral("TestCollapsibleFlowLayoutForm"));
        window->resize(682, 407);

        auto *verticalLayout = new QVBoxLayout(window);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        canvas = new QWidget(window);
        canvas->setObjectName(QStringLiteral("canvas"));
        // Expanding vertically lets the canvas take the spare height, which keeps the input row at
        // the bottom.
        canvas->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        verticalLayout->addWidget(canvas);

        auto *horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        lineEdit = new QLineEdit(window);
        lineEdit->setObjectName(QStringLiteral("lineEdit"));
        horizontalLayout->addWidget(lineEdit);
        appendButton = new QPushButton(
            QCoreApplication::translate("TestCollapsibleFlowLayoutForm", "Append"), window);
        appendButton->setObjectName(QStringLiteral("appendButton"));
        horizontalLayout->addWidget(appendButton);
        clearButton = new QPushButton(
            QCoreApplication::translate("TestCollapsibleFlowLayoutForm", "Clear"), window);
        clearButton->setObjectName(QStringLiteral("clearButton"));
        horizontalLayout->addWidget(clearButton);
        verticalLayout->addLayout(horizontalLayout);
    }
};

TestCollapsibleFlowLayoutForm::TestCollapsibleFlowLayoutForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<TestCollapsibleFlowLayoutFormUi>())
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    m_expandButton = new QPushButton(m_ui->canvas);
    m_expandButton->setCheckable(true);
    m_expandButton->setText(QStringLiteral("+"));
    connect(m_expandButton, &QPushButton::toggled, this, [this](bool checked) {
        m_expandButton->setText(checked ? QStringLiteral("-") : QStringLiteral("+"));
    });

    // Becomes the canvas's layout; the button's toggle collapses and expands it.
    m_flowLayout = new CollapsibleFlowLayout(m_expandButton, 2, m_ui->canvas);

    connect(m_ui->appendButton, &QPushButton::clicked, this, [this]() {
        // Empty input adds nothing, but a single space counts as text. The line edit keeps its
        // content, so a second click adds another button with the same label.
        const QString text = m_ui->lineEdit->text();
        if (!text.isEmpty())
            addElement(text);
    });
    for (int i = 1; i <= 28; ++i)
        addElement(QStringLiteral("测试%1").arg(i));
    connect(m_ui->clearButton, &QPushButton::clicked, this, &TestCollapsibleFlowLayoutForm::clear);
}

// Defaulted here, where the UI struct is complete: unique_ptr cannot delete a type that the header
// only declares.
TestCollapsibleFlowLayoutForm::~TestCollapsibleFlowLayoutForm() = default;

void TestCollapsibleFlowLayoutForm::addElement(const QString &text)
{
    auto *button = new QPushButton(text, m_ui->canvas);
    m_flowLayout->addWidget(button);
    m_elements.append(button);
}

// Removes the buttons made by addElement(). The expand button never enters m_elements, so it
// stays.
void TestCollapsibleFlowLayoutForm::clear()
{
    for (QPushButton *button : std::as_const(m_elements)) {
        // deleteLater() waits for the event loop, so the button leaves the layout first; otherwise
        // the layout would go on placing it until then.
        m_flowLayout->removeWidget(button);
        button->deleteLater();
    }
    m_elements.clear();
}
