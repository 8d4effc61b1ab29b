/*
 * Builds a window with the blur canvas above a radius box and a quality check box, then connects
 * the controls to the canvas setters. The canvas repaints itself on a change, so the form never
 * asks it to.
 */
#include "Test/Unit/Units/Drawing/TestBlurImageForm.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Test/Unit/Units/Drawing/TestBlurImageCanvasWidget.h"

// Plain pointers to widgets that belong to the window through Qt's parent relation; this struct
// deletes none of them. They are null until setupUi() has run.
struct TestBlurImageFormUi
{
    TestBlurImageCanvasWidget *canvas = nullptr;
    QDoubleSpinBox *radiusSpinBox = nullptr;
    QCheckBox *preferQualityCheckBox = nullptr;

    void setupUi(QWidget *window)
    {
        // Keeps a name the window was given before.
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("TestBlurImageForm"));
        window->resize(695, 440);

        auto *verticalLayout = new QVBoxLayout(window);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        canvas = new TestBlurImageCanvasWidget(window);
        canvas->setObjectName(QStringLiteral("canvas"));
        // Lets the canvas take the spare height, while the label below stays at its size hint at
        // most.
        canvas->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        verticalLayout->addWidget(canvas);

        auto *gridLayout = new QGridLayout();
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        auto *label
            = new QLabel(QCoreApplication::translate("TestBlurImageForm", "radius"), window);
        label->setObjectName(QStringLiteral("label"));
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        gridLayout->addWidget(label, 0, 0);
        radiusSpinBox = new QDoubleSpinBox(window);
        radiusSpinBox->setObjectName(QStringLiteral("radiusSpinBox"));
        // The box clamps to its range, so it delivers radii from 0.1 to 200 and never zero.
        radiusSpinBox->setMinimum(0.1);
        radiusSpinBox->setMaximum(200);
        radiusSpinBox->setValue(5);
        gridLayout->addWidget(radiusSpinBox, 0, 1);
        preferQualityCheckBox = new QCheckBox(
            QCoreApplication::translate("TestBlurImageForm", "prefer quality"), window);
        preferQualityCheckBox->setObjectName(QStringLiteral("preferQualityCheckBox"));
        preferQualityCheckBox->setChecked(true);
        // Second row, first column, spanning one row and both columns.
        gridLayout->addWidget(preferQualityCheckBox, 1, 0, 1, 2);
        verticalLayout->addLayout(gridLayout);
    }
};

TestBlurImageForm::TestBlurImageForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<TestBlurImageFormUi>())
{
    // Has to come first: the connections below use the pointers it fills. The start values it sets
    // reach no receiver yet, and the canvas begins with the same ones.
    m_ui->setupUi(this);
    // Closing deletes the form, so it must be created with new and not used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Reads the box's state instead of converting the signal's integer argument.
    connect(m_ui->preferQualityCheckBox, &QCheckBox::stateChanged, this,
        [this]() { m_ui->canvas->setPreferQuality(m_ui->preferQualityCheckBox->isChecked()); });
    connect(m_ui->radiusSpinBox, &QDoubleSpinBox::valueChanged, m_ui->canvas,
        &TestBlurImageCanvasWidget::setRadius);
}

// Defined here because unique_ptr needs the complete struct to delete it, and the header only
// declares its name.
TestBlurImageForm::~TestBlurImageForm() = default;
