#include "engine/Node.h"

#include <algorithm>

#include "engine/Director.h"

namespace engine {

namespace {
unsigned nextArrival = 0;
}

Node::Node() = default;

Node::~Node()
{
    Director::getInstance().unregisterUpdate(this);
    Director::getInstance().removeTouchListeners(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        delete child;
    }
}

void Node::addChild(Node* child, int zOrder)
{
    if (!child || child->parent_) return;
    for (const Node* n = this; n; n = n->parent_)
        if (n == child) return;  // a node cannot hold itself or an ancestor
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    if (child->running_) child->onExit();
    if (cleanup) child->unscheduleUpdate();
    child->parent_ = nullptr;
    delete child;
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren()
{
    while (!children_.empty()) removeChild(children_.back(), true);
}

void Node::setPosition(float x, float y)
{
    position_.x = x;
    position_.y = y;
}

void Node::setLocalZOrder(int z)
{
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::onEnter()
{
    running_ = true;
    if (update_) Director::getInstance().registerUpdate(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onEnter();
}

void Node::onExit()
{
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onExit();
    Director::getInstance().unregisterUpdate(this);
    running_ = false;
}

void Node::scheduleUpdate(std::function<void(float)> fn)
{
    update_ = std::move(fn);
    if (running_) Director::getInstance().registerUpdate(this);
}

void Node::unscheduleUpdate()
{
    Director::getInstance().unregisterUpdate(this);
    update_ = nullptr;
}

void Node::sortChildrenIfNeeded()
{
    if (!childrenDirty_) return;
    // Insertion sort: stable, allocation free, linear on the nearly sorted lists a z change leaves.
    for (size_t i = 1; i < children_.size(); ++i) {
        Node* n = children_[i];
        size_t j = i;
        while (j > 0 && (children_[j - 1]->zOrder_ > n->zOrder_ ||
                         (children_[j - 1]->zOrder_ == n->zOrder_ && children_[j - 1]->arrival_ > n->arrival_))) {
            children_[j] = children_[j - 1];
            --j;
        }
        children_[j] = n;
    }
    childrenDirty_ = false;
}

void Node::draw(float, float, float, float) const {}

}  // namespace engine
