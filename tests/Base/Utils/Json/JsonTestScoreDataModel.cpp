/*
 * Keeps the live count balanced: both constructors add one and the destructor takes it away again,
 * whichever way the score was built.
 */
#include "Base/Utils/Json/JsonTestScoreDataModel.h"

JsonTestScoreDataModel::JsonTestScoreDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{
    ++s_liveCount;
}

JsonTestScoreDataModel::JsonTestScoreDataModel(const QString &subject, double value)
    : m_value(value)
    , m_subject(subject)
{
    ++s_liveCount;
}

JsonTestScoreDataModel::~JsonTestScoreDataModel()
{
    --s_liveCount;
}
