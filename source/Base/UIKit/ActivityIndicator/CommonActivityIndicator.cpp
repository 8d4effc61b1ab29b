#include "Base/UIKit/ActivityIndicator/CommonActivityIndicator.h"

CommonActivityIndicator::CommonActivityIndicator(QWidget *parent)
    : FrameAnimateWidget(parent)
{
    setFrameSequence(makeSequence());
    startAnimating();
}

QStringList CommonActivityIndicator::makeSequence()
{
    QStringList frames;
    frames.reserve(60);
    for (int i = 0; i < 60; ++i) {
        const QString pattern = i <= 9
            ? QStringLiteral("://res/Base/UIKit/Common/ActivityIndicator/load_0000%1.png")
            : QStringLiteral("://res/Base/UIKit/Common/ActivityIndicator/load_000%1.png");
        frames.append(pattern.arg(i));
    }
    return frames;
}
