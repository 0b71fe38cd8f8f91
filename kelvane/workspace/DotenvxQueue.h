#pragma once

#include "dotenvx/DotenvxInterface.h"

#include <QObject>
#include <QThreadPool>

#include <memory>

// The one line to dotenvx that reveals and saves share: one call at a time, off the GUI thread,
// each result applied back on the GUI thread. Destroying the queue waits for the running call;
// a result whose receiver is gone by then is dropped.
class DotenvxQueue : public QObject
{
    Q_OBJECT

public:
    explicit DotenvxQueue(std::shared_ptr<DotenvxInterface> dotenvx, QObject *parent = nullptr);
    ~DotenvxQueue() override;

    const std::shared_ptr<DotenvxInterface> &dotenvx() const { return m_dotenvx; }

    // Runs `work(dotenvx)` on the worker, then `apply(result)` on this object's thread.
    template <typename Work, typename Apply>
    void run(Work work, Apply apply)
    {
        m_pool.start([this, work = std::move(work), apply = std::move(apply)] {
            auto result = work(*m_dotenvx);
            QMetaObject::invokeMethod(
                    this, [apply, result = std::move(result)] { apply(result); }, Qt::QueuedConnection);
        });
    }

    // Blocks until the running call (if any) has finished and posted its result.
    void waitForDone() { m_pool.waitForDone(); }

private:
    std::shared_ptr<DotenvxInterface> m_dotenvx;
    QThreadPool m_pool;
};
