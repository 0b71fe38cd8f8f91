/*
 * Runs dotenvx calls one at a time, and on destruction waits for the running call.
 */
#include "DotenvxQueue.h"

DotenvxQueue::DotenvxQueue(std::shared_ptr<DotenvxInterface> dotenvx, QObject *parent) : QObject(parent), m_dotenvx(std::move(dotenvx))
{
    m_pool.setMaxThreadCount(1);
}

DotenvxQueue::~DotenvxQueue()
{
    m_pool.waitForDone();
}
