/*
 * Builds a window with the canvas on top, spin boxes for the rectangle and the corner radii below
 * it, and an Update button at the bottom. Editing a spin box changes nothing by itself: a click on
 * Update makes onUpdateClicked() read all the editors and hand their values to the canvas setters,
 * which decide whether a repaint is needed. The form struct only builds and points to the widgets;
 * the window owns them and holds the logic.
 */
#include "Test/Unit/Units/Drawing/TestCustomRoundedRectWidget.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Test/Unit/Units/Drawing/TestCustomRoundedRectCanvasWidget.h"

// The pointers are null until setupUi() has run, and they do not own: the widgets are children of
// the window and die with it. Labels and layouts that no later code touches are not kept here.
struct TestCustomRoundedRectForm
{
    TestCustomRoundedRectCanvasWidget *canvas = nullptr;
    QDoubleSpinBox *xSpinBox = nullptr;
    QDoubleSpinBox *ySpinBox = nullptr;
    QDoubleSpinBox *widthSpinBox = nullptr;
    QDoubleSpinBox *heightSpinBox = nullptr;
    QDoubleSpinBox *topLeftSpinBox = nullptr;
    QDoubleSpinBox *topRightSpinBox = nullptr;
    QDoubleSpinBox *bottomRightSpinBox = nullptr;
    QDoubleSpinBox *bottomLeftSpinBox = nullptr;
    QPushButton *updateButton = nullptr;

    void setupUi(QWidget *window);
};

namespace {

// Creates a label owned by the window. The text is read as UTF-8 but the object name as Latin-1,
// so names should stay plain ASCII.
QLabel *newLabel(QWidget *window, const char *objectName, const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text), window);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// Creates an editor that accepts 0 to 9999. The minimum stays at Qt's default of 0, so neither a
// negative position nor a negative radius can be entered, and values are rounded to the default
// two decimals.
QDoubleSpinBox *newSpinBox(QWidget *window, const char *objectName, double value)
{
    auto *spinBox = new QDoubleSpinBox(window);
    spinBox->setObjectName(QString::fromLatin1(objectName));
    // The range has to be widened before the value is set: under Qt's default maximum of 99.99 an
    // initial 150 would be cut to 99.99.
    spinBox->setMaximum(9999);
    spinBox->setValue(value);
    return spinBox;
}

} // namespace

// Fills every pointer of the struct, so it must run before anything else uses them. The window
// needs to have no layout yet, because the outer layout installs itself on it.
void TestCustomRoundedRectForm::setupUi(QWidget *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("TestCustomRoundedRectWidget"));
    window->setWindowTitle(QStringLiteral("TestCustomRoundedRectWidget"));
    window->resize(597, 469);

    auto *verticalLayout = new QVBoxLayout(window);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    canvas = new TestCustomRoundedRectCanvasWidget(window);
    canvas->setObjectName(QStringLiteral("canvas"));
    // The canvas takes the spare height; the editor rows below keep their natural size.
    canvas->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    verticalLayout->addWidget(canvas);

    // Created without a parent; addLayout() further down hands it to the outer layout.
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->addWidget(newLabel(window, "label", "baseRect: "));
    horizontalLayout->addWidget(newLabel(window, "label_2", "("));
    xSpinBox = newSpinBox(window, "xSpinBox", 0);
    horizontalLayout->addWidget(xSpinBox);
    horizontalLayout->addWidget(newLabel(window, "label_3", ","));
    ySpinBox = newSpinBox(window, "ySpinBox", 0);
    horizontalLayout->addWidget(ySpinBox);
    horizontalLayout->addWidget(newLabel(window, "label_4", ") "));
    widthSpinBox = newSpinBox(window, "widthSpinBox", 50);
    horizontalLayout->addWidget(widthSpinBox);
    horizontalLayout->addWidget(newLabel(window, "label_5", "x"));
    heightSpinBox = newSpinBox(window, "heightSpinBox", 30);
    horizontalLayout->addWidget(heightSpinBox);
    // The stretching spacer takes the leftover width, so the rectangle editors stay together on
    // the left.
    horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    auto *horizontalLayout2 = new QHBoxLayout();
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout2->addWidget(newLabel(window, "label_6", "radius: "));
    auto *formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    // The radii start at 10, 0, 20 and 6, the canvas's own defaults, so the first picture already
    // matches the editors without a click on Update.
    topLeftSpinBox = newSpinBox(window, "topLeftSpinBox", 10);
    formLayout->addRow(newLabel(window, "topLeftLabel", "topLeft"), topLeftSpinBox);
    topRightSpinBox = newSpinBox(window, "topRightSpinBox", 0);
    formLayout->addRow(newLabel(window, "topRightLabel", "topRight"), topRightSpinBox);
    bottomRightSpinBox = newSpinBox(window, "bottomRightSpinBox", 20);
    formLayout->addRow(newLabel(window, "bottomRightLabel", "bottomRight"), bottomRightSpinBox);
    bottomLeftSpinBox = newSpinBox(window, "bottomLeftSpinBox", 6);
    formLayout->addRow(newLabel(window, "bottomLeftLabel", "bottomLeft"), bottomLeftSpinBox);
    horizontalLayout2->addLayout(formLayout);
    horizontalLayout2->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout2);

    updateButton = new QPushButton(QStringLiteral("Update"), window);
    updateButton->setObjectName(QStringLiteral("updateButton"));
    verticalLayout->addWidget(updateButton);
}

TestCustomRoundedRectWidget::TestCustomRoundedRectWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<TestCustomRoundedRectForm>())
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_ui->updateButton, &QPushButton::clicked, this,
        &TestCustomRoundedRectWidget::onUpdateClicked);
}

// Defaulted in this file because deleting the form through unique_ptr needs its full definition.
TestCustomRoundedRectWidget::~TestCustomRoundedRectWidget() = default;

// Applies all the editors at once. If only the top left radius went from 10 to 12, the other
// setters find equal values and stay silent, so topLeftChanged alone is emitted.
void TestCustomRoundedRectWidget::onUpdateClicked()
{
    // The rectangle goes first, so a listener to baseRectChanged still reads the previous radii at
    // that moment.
    m_ui->canvas->setBaseRect(QRectF(m_ui->xSpinBox->value(), m_ui->ySpinBox->value(),
        m_ui->widthSpinBox->value(), m_ui->heightSpinBox->value()));
    m_ui->canvas->setTopLeft(m_ui->topLeftSpinBox->value());
    m_ui->canvas->setTopRight(m_ui->topRightSpinBox->value());
    m_ui->canvas->setBottomRight(m_ui->bottomRightSpinBox->value());
    m_ui->canvas->setBottomLeft(m_ui->bottomLeftSpinBox->value());
}
