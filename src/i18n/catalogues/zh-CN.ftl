# x
app-name = Tarnwick 终端
center-count = { $n } 个连接
settings-unit_seconds = { " " }秒
