/*
 * Builds a reply whose fields keep their defaults until set.
 */
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

QOVNetworkReply::QOVNetworkReply(QObject *parent)
    : QObject(parent)
{ }
