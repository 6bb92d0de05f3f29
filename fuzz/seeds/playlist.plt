
[09:00:00 PM]
Duration=0:30:0
EndTime=09:30:00 PM
FileName=news
Path=/m/news.avi
