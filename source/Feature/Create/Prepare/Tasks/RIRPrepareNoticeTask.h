#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

#include "Feature/Create/Prepare/RIRPrepareBaseTask.h"

// Shows the server's notice of this run's version-check reply once per notice id. The ids of
// the notices the user has closed are kept in "notice_ini", shared by every account of this
// system user. Never fails; while the notice is open the pipeline waits for "知道了".
// GUI thread only.
class RIRPrepareNoticeTask : public RIRPrepareBaseTask
{
    Q_OBJECT

public:
    explicit RIRPrepareNoticeTask(QObject *parent = nullptr);
    ~RIRPrepareNoticeTask() override;

    void start() override;
    void retry() override;

    // The closed-notice ids, oldest first; empty when nothing readable is stored. The caller
    // owns the list.
    static QList<int> *readFromUserDefaults();
    // Stores the JSON array text; an empty text is not written.
    static void writeToUserDefaults(const QString &json);

    // The locale of the interface language: Japanese, English, or Chinese otherwise.
    static QLocale getLocal();

    // The date line for a server time "yyyy-MM-dd'T'hh:mm:ss" (UTC): the server's calendar
    // day, never shifted into the local zone; empty when it does not parse.
    static QString dateText(const QString &createTime);

    void showNoticeDialog();

public Q_SLOTS:
    void onNoticeDidConfirm();
};
