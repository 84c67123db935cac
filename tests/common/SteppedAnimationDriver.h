#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>

// Drives every Qt animation of the test by a clock the test steps, so durations and curves are checked
// without waiting. Install after QApplication exists; animations started after it follow it.
class SteppedAnimationDriver : public QAnimationDriver
{
public:
    SteppedAnimationDriver()
    {
        // Qt adds the driver's time to the moment it started the driver, so each run counts from 0.
        QObject::connect(this, &QAnimationDriver::started, this, [this] { m_elapsed = 0; });
        install();
    }
    ~SteppedAnimationDriver() override { uninstall(); }

    qint64 elapsed() const override { return m_elapsed; }

    // Lets animations started since the last call register (two queued calls in Qt), then moves the clock
    // on by `ms`.
    void step(int ms)
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        m_elapsed += ms;
        advanceAnimation();
    }

protected:
    // The timer of the default driver is replaced by step().
    void advance() override {}

private:
    qint64 m_elapsed = 0;
};
