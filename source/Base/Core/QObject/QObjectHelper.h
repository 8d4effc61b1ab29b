#pragma once

// Home of QObject helpers; none are needed yet.
class QObjectHelper
{
};
