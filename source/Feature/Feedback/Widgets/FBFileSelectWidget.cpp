/*
 * A 52 by 52 widget filled by one image button, whose clicks it passes on through
 * FBFileSelectBtnClicked.
 */
#include "Feature/Feedback/Widgets/FBFileSelectWidget.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Matches the object names set in the constructor, so both must change together.
const char kStyle[] = R"(
#FBFileSelectWidgetMainW { border-radius: 2px; }
#FBFileSelectBtn { border: none; border-radius: 2px;
  image: url(:/res/Feature/Feedback/feedback_file_select.svg); }
#FBFileSelectBtn:pressed { image: url(:/res/Feature/Feedback/feedback_file_select_pressed.svg); }
)";

} // namespace

FBFileSelectWidget::FBFileSelectWidget(QWidget *parent)
    : QWidget(parent)
{
    resize(52, 52);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("FBFileSelectWidgetMainW"));
    outer->addWidget(panel);

    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(panel);
    m_button->setObjectName(QStringLiteral("FBFileSelectBtn"));
    // A push button's height is fixed by default; expanding makes it fill the panel.
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Takes focus by mouse click but is skipped by the Tab key.
    m_button->setFocusPolicy(Qt::ClickFocus);
    inner->addWidget(m_button);

    setStyleSheet(QLatin1String(kStyle));
    connect(m_button, &QPushButton::clicked, this, &FBFileSelectWidget::FBFileSelectBtnClicked);
}
